// Dots of 4 x 4 pixels with the corners cut; odd rows are shifted right by
// two pixels.
#pragma once

#include "render/HexRenderer.h"

class HexRendererF8_4 final : public HexRenderer {
 public:
  HexRendererF8_4();

  // Rebuilds the lookup tables from color_dataF8.
  void ColorModelChanged() override;
  void render_even(const void* source, void* destination, int32 count,
                   int32 dstBitsPerRow) override;
  void render_odd(const void* source, void* destination, int32 count, int32 dstBitsPerRow) override;

 private:
  uint32 high[256];  // c(hi(b)) in all four pixels
  uint32 low[256];   // c(lo(b)) in all four pixels
  uint8 colors[16];  // c(s), for the vector path
};
