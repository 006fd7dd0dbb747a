// Where the picture shows each cell. The renderers read the field's buffer
// from its top ghost row, start picture row b floor(b / 2) cells earlier
// than buffer row b (undoing the field's shear; the cells skipped show at
// the start of the next row, the helix) and shift odd rows of dot boxes
// right by half a box. Inside its box a dot is round at dot sizes 4 and 8
// (box 8 x 7) and fills the box below.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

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
  // The box whose dot covers the pixel; false between dots.
  bool DotAt(int32 px, int32 py, int32* x, int32* b) const;
  // The box whose dot is under the pixel or, between dots, nearest to it
  // (the first of equals from the top left); false outside the picture.
  bool NearestDot(int32 px, int32 py, int32* x, int32* b) const;
  // The cell under a pixel, as the user points at it: the cell of the dot
  // under it, or of the nearest dot; false outside the picture.
  bool CellAt(int32 px, int32 py, int32* row, int32* column) const;

  // A box of the picture, and the line of boxes from one to another, both
  // included, each a neighbour of the one before on the hexagonal grid.
  struct Box {
    int32 x = 0;
    int32 b = 0;
    bool operator==(const Box& other) const = default;
  };
  static void Line(Box from, Box to, std::vector<Box>* boxes);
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
  int32 fDotSize;  // 8 and 4 have round dots; any other fills its box
};
