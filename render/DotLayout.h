// Where the program's renderers put each cell in the picture, and back:
// which cell the dot under a pixel shows. It follows the pipeline of every
// renderer the render handler builds: the middle buffer sized from the
// first frame, the de-shear of the first stage (row i of dots starts
// floor(i / 2) cells earlier in the field, reaching back into the row
// above: the helix), and the dot boxes of the second stage, odd rows half
// a box to the right, the dot shapes inside them and the clipped ends.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

// A dot of the picture: the row of dots and the dot's place in it.
struct DotPlace {
  int32 column = 0;
  int32 row = 0;
  bool operator==(const DotPlace& other) const = default;
};

class DotLayout {
 public:
  // `dotSize` as the render handler takes it: 1, 2, 4 or 8, any other as 1.
  // The field's size in cells, the picture's in pixels (one byte each).
  DotLayout(int32 dotSize, int32 fieldWidth, int32 fieldHeight, int32 pictureWidth,
            int32 pictureHeight);

  int32 BoxWidth() const { return fBoxWidth; }
  int32 BoxHeight() const { return fBoxHeight; }
  // The dots that show cells: per row of dots, and rows of dots.
  int32 Columns() const { return fColumns; }
  int32 Rows() const { return fRows; }

  // The dot that pixel (x, y) belongs to; false for a pixel between dots
  // or outside them.
  bool DotAt(int32 x, int32 y, DotPlace* dot) const;
  // The dot under the pixel or, between dots, the nearest one (the first
  // of equals from the top left); false outside the picture or farther than
  // a box from every dot.
  bool NearestDot(int32 x, int32 y, DotPlace* dot) const;
  // The cell a dot shows, in the field's map (Combrix::GetBufferInfo).
  void CellOf(DotPlace dot, int32* x, int32* y) const;
  // Pixel to cell: NearestDot, then CellOf.
  bool CellAt(int32 x, int32 y, int32* cellX, int32* cellY) const;

  // Appends the dots of the line from `from` to `to`, both included, each
  // a neighbour of the one before on the hexagonal grid.
  static void Line(DotPlace from, DotPlace to, std::vector<DotPlace>* dots);

 private:
  bool InDot(int32 dx, int32 dy) const;

  int32 fDotSize;
  int32 fBoxWidth;
  int32 fBoxHeight;
  int32 fFieldWidth;
  int32 fPictureWidth;
  int32 fPictureHeight;
  int32 fPainted;  // dots painted per row, shown cell or not
  int32 fColumns;
  int32 fRows;
};
