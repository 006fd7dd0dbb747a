// Dots of 2 x 2 pixels; odd rows are shifted right by one pixel.
#pragma once

#include "render/HexRenderer.h"

class HexRendererF8_2 final : public HexRenderer {
 public:
  HexRendererF8_2();

  // Rebuilds the lookup tables from color_dataF8.
  void ColorModelChanged() override;
  void render_even(const void* source, void* destination, int32 count,
                   int32 dstBitsPerRow) override;
  void render_odd(const void* source, void* destination, int32 count, int32 dstBitsPerRow) override;

 private:
  uint32 table[256];  // byte b as pixels c(hi), c(hi), c(lo), c(lo)
  uint8 colors[16];   // c(s), for the vector path
};
