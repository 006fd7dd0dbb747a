#include "render/PictureGeometry.h"

#include <algorithm>

PictureGeometry::PictureGeometry(int32 pictureWidth, int32 pictureHeight, int32 scaleX,
                                 int32 scaleY, int32 fieldWidth, int32 fieldHeight,
                                 int32 firstShown)
    : fPictureWidth(std::max(pictureWidth, 0)),
      fPictureHeight(std::max(pictureHeight, 0)),
      fScaleX(std::max(scaleX, 1)),
      fScaleY(std::max(scaleY, 1)),
      fFieldWidth(std::max(fieldWidth, 0)),
      fFieldHeight(std::max(fieldHeight, 0)),
      fFirstShown(std::clamp(firstShown, 0, std::max(pictureWidth, 0))) {
  // The dot renderers paint whole source bytes: an even number of boxes.
  fBoxes = std::min(fPictureWidth / fScaleX, fFieldWidth) & ~1;
  fRows = std::min(fPictureHeight / fScaleY, fFieldHeight);
}

bool PictureGeometry::CellOfBox(int32 x, int32 b, int32* row, int32* column) const {
  if (x < 0 || x >= fBoxes || b < 0 || b >= fRows) return false;
  const int64 position = static_cast<int64>(b) * fFieldWidth + x - b / 2;
  const int32 bufferRow = static_cast<int32>(position / fFieldWidth);
  *column = static_cast<int32>(position % fFieldWidth);
  // Buffer row 0 is the ghost of the last real row.
  *row = bufferRow == 0 ? fFieldHeight - 1 : bufferRow - 1;
  return true;
}

bool PictureGeometry::BoxAt(int32 px, int32 py, int32* x, int32* b) const {
  if (px < 0 || py < 0) return false;
  const int32 boxRow = py / fScaleY;
  const int32 shifted = px - (boxRow % 2 == 1 ? fScaleX / 2 : 0);
  // Odd rows leave the right half of their last box unpainted.
  if (boxRow >= fRows || shifted < 0 || px >= fBoxes * fScaleX) return false;
  const int32 box = shifted / fScaleX;
  if (box >= fBoxes) return false;
  *x = box;
  *b = boxRow;
  return true;
}

bool PictureGeometry::CellAt(int32 px, int32 py, int32* row, int32* column) const {
  int32 x = 0;
  int32 b = 0;
  return BoxAt(px, py, &x, &b) && CellOfBox(x, b, row, column);
}

void PictureGeometry::MiddleCell(int32* row, int32* column) const {
  *row = 0;
  *column = 0;
  const int32 px = fFirstShown + (std::min(fPictureWidth, fBoxes * fScaleX) - fFirstShown) / 2;
  const int32 py = std::min(fPictureHeight, fRows * fScaleY) / 2;
  // An odd row's half box at its start belongs to no cell: the next pixel does.
  if (!CellAt(px, py, row, column)) CellAt(px + fScaleX / 2, py, row, column);
}
