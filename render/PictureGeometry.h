// Where the picture shows each cell. The renderers read the field's buffer
// from its top ghost row, start picture row b floor(b / 2) cells earlier
// than buffer row b (undoing the field's shear; the cells skipped show at
// the start of the next row, the helix) and shift odd rows of dot boxes
// right by half a box.
#pragma once

#include "support/SupportDefs.h"

class PictureGeometry {
 public:
  // The user sees the picture from pixel column `firstShown` on.
  PictureGeometry(int32 pictureWidth, int32 pictureHeight, int32 scaleX, int32 scaleY,
                  int32 fieldWidth, int32 fieldHeight, int32 firstShown = 0);

  int32 ScaleX() const { return fScaleX; }
  int32 ScaleY() const { return fScaleY; }
  int32 PictureWidth() const { return fPictureWidth; }
  int32 PictureHeight() const { return fPictureHeight; }
  int32 FieldWidth() const { return fFieldWidth; }
  int32 FieldHeight() const { return fFieldHeight; }
  // The boxes painted in each row, and the rows of boxes.
  int32 BoxesPerRow() const { return fBoxes; }
  int32 BoxRows() const { return fRows; }

  // The cell that box x of box row b shows; false for a box not painted.
  bool CellOfBox(int32 x, int32 b, int32* row, int32* column) const;
  // The box under a pixel; false where no box is painted.
  bool BoxAt(int32 px, int32 py, int32* x, int32* b) const;
  int32 BoxLeft(int32 x, int32 b) const { return x * fScaleX + (b % 2 == 1 ? fScaleX / 2 : 0); }
  int32 BoxTop(int32 b) const { return b * fScaleY; }
  // The cell under a pixel; false where no box is painted.
  bool CellAt(int32 px, int32 py, int32* row, int32* column) const;
  // The cell that the middle of the part the user sees shows.
  void MiddleCell(int32* row, int32* column) const;

 private:
  int32 fPictureWidth;
  int32 fPictureHeight;
  int32 fScaleX;
  int32 fScaleY;
  int32 fFieldWidth;
  int32 fFieldHeight;
  int32 fBoxes;
  int32 fRows;
  int32 fFirstShown;
};
