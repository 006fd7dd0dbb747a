// Round dots in boxes of 8 x 7 pixels; odd rows are shifted right by four
// pixels. The last column of every box stays clear, so dots never touch
// within a row.
#pragma once

#include "render/HexRenderer.h"
#include "render/PixelWords.h"

class HexRendererF8_8 final : public HexRenderer {
 public:
  HexRendererF8_8();

  // Rebuilds the lookup tables from color_dataF8.
  void ColorModelChanged() override;
  void render_even(const void* source, void* destination, int32 count,
                   int32 dstBitsPerRow) override;
  void render_odd(const void* source, void* destination, int32 count, int32 dstBitsPerRow) override;

 private:
  uint32 entries[16];      // c(s) in all four pixels
  pixel_words boxes[256];  // byte b: entries of hi(b), hi(b), lo(b), lo(b)
};
