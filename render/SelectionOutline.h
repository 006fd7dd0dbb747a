// Outlines a block of cells in the picture: a line of pixels just outside
// the dots that show the block's cells, following the rows' shear and the
// helix, painted after the frame.
#pragma once

#include "core/CellBlock.h"
#include "render/PictureGeometry.h"
#include "support/SupportDefs.h"

class PixelMap;

class SelectionOutline {
 public:
  SelectionOutline(const PictureGeometry& geometry, const CellBlock& block);

  // The palette index outlines are painted in: a yellow few live colours use.
  static uint8 Color();

  // Paints the outline with palette index `index` into an 8-bit picture.
  void Paint(PixelMap* picture, uint8 index) const;
  // Whether the pixel belongs to a box that shows a cell of the block.
  bool Inside(int32 px, int32 py) const;

 private:
  struct Span {
    int32 from;  // boxes [from, to) of one row
    int32 to;
  };
  // The boxes of row b that show the block: at most two spans, the cells
  // wrapped in from the row above and the row's own.
  int32 Spans(int32 b, Span spans[2]) const;
  void Mark(PixelMap* picture, int32 px, int32 py, uint8 index) const;

  PictureGeometry fGeometry;
  CellBlock fBlock;
};
