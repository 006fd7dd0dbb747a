/*
 * Draws a one-pixel frame around the boxes that show a block of cells. For each box row, Paint
 * gets the runs of boxes from Spans and sends every frame pixel to Mark. Frames of neighbouring
 * rows run across each other's boxes, so Mark drops pixels that Inside finds within the block,
 * leaving just the outer edge.
 */
#include "render/SelectionOutline.h"

#include "core/PixelMap.h"
#include "interface/SystemPalette.h"

#include <algorithm>

SelectionOutline::SelectionOutline(const PictureGeometry& geometry, const CellBlock& block)
    : fGeometry(geometry), fBlock(block) {}

uint8 SelectionOutline::Color() { return SystemPalette::IndexFor(255, 224, 0); }

bool SelectionOutline::Inside(int32 px, int32 py) const {
  int32 x = 0;
  int32 b = 0;
  int32 row = 0;
  int32 column = 0;
  return fGeometry.BoxAt(px, py, &x, &b) && fGeometry.CellOfBox(x, b, &row, &column) &&
         fBlock.Contains(row, column);
}

int32 SelectionOutline::Spans(int32 b, Span spans[2]) const {
  int32 count = 0;
  const int32 boxes = fGeometry.BoxesPerRow();
  // With a field 100 wide, row 6 has shear 3: box 0 shows column 97 of buffer row 5 (offset 3 -
  // 100 = -97), and box 3 shows column 0 of buffer row 6. This must agree with CellOfBox.
  const int32 shear = b / 2;
  // Boxes [0, shear) show the last cells of buffer row b - 1, the rest
  // buffer row b from its first cell on.
  struct Part {
    int32 bufferRow, from, to, offset;  // column c shows in box c + offset
  } parts[2] = {{b - 1, 0, std::min(shear, boxes), shear - fGeometry.FieldWidth()},
                {b, std::min(shear, boxes), boxes, shear}};
  for (const Part& part : parts) {
    if (part.bufferRow < 0 || part.from >= part.to) continue;
    const int32 row = part.bufferRow == 0 ? fGeometry.FieldHeight() - 1 : part.bufferRow - 1;
    // The block's own first column always matches, so this tests the row alone.
    if (!fBlock.Contains(row, fBlock.Column())) continue;
    const int32 from = std::max(part.from, fBlock.Column() + part.offset);
    const int32 to = std::min(part.to, fBlock.Column() + fBlock.Columns() + part.offset);
    if (from < to) spans[count++] = Span{from, to};
  }
  return count;
}

void SelectionOutline::Mark(PixelMap* picture, int32 px, int32 py, uint8 index) const {
  if (px < 0 || py < 0 || px >= picture->width || py >= picture->height) return;
  if (Inside(px, py)) return;
  uint8* pixel = nullptr;
  picture->GetAddress(&pixel, px, py);
  *pixel = index;
}

void SelectionOutline::Paint(PixelMap* picture, uint8 index) const {
  // Mark writes one byte per pixel, which fits only 8-bit pictures.
  if (picture == nullptr || picture->bits == nullptr || picture->pixelSize != 8 || fBlock.IsEmpty())
    return;
  const int32 scaleX = fGeometry.ScaleX();
  const int32 scaleY = fGeometry.ScaleY();
  for (int32 b = 0; b < fGeometry.BoxRows(); b++) {
    Span spans[2];
    const int32 count = Spans(b, spans);
    for (int32 i = 0; i < count; i++) {
      // Here right is one past the last painted pixel, so it is itself an outline column. At scale
      // 8, boxes [2, 5) of an even row cover pixels 16 to 39, with lines at 15 and 40.
      const int32 left = fGeometry.BoxLeft(spans[i].from, b);
      // An odd row's last box is painted only in its left half.
      const int32 right = std::min(fGeometry.BoxLeft(spans[i].to - 1, b) + scaleX,
                                   fGeometry.BoxesPerRow() * scaleX);
      const int32 top = fGeometry.BoxTop(b);
      for (int32 py = top; py < top + scaleY; py++) {
        Mark(picture, left - 1, py, index);
        Mark(picture, right, py, index);
      }
      // Running from left - 1 through right includes the corners.
      for (int32 px = left - 1; px <= right; px++) {
        Mark(picture, px, top - 1, index);
        Mark(picture, px, top + scaleY, index);
      }
    }
  }
}
