// Dots of one pixel. Half a pixel cannot be shifted, so odd rows are painted
// exactly like even ones.
#pragma once

#include "render/HexRenderer.h"

class HexRendererF8_1 final : public HexRenderer {
 public:
  HexRendererF8_1();

  // Rebuilds the lookup tables from color_dataF8.
  void ColorModelChanged() override;
  void render_even(const void* source, void* destination, int32 count,
                   int32 dstBitsPerRow) override;
  void render_odd(const void* source, void* destination, int32 count, int32 dstBitsPerRow) override;

 private:
  uint32 first[256];   // byte b as pixels c(hi), c(lo), 0, 0
  uint32 second[256];  // byte b as pixels 0, 0, c(hi), c(lo)
  uint8 colors[16];    // c(s), for the vector path
};
