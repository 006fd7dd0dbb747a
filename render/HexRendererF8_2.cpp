#include "render/HexRendererF8_2.h"

#include "render/ColorDataF8.h"
#include "render/PixelWords.h"
#include "support/ByteOrder.h"

HexRendererF8_2::HexRendererF8_2() : HexRenderer(2, 2) { ColorModelChanged(); }

void HexRendererF8_2::ColorModelChanged() {
  for (uint32 b = 0; b < 256; b++) {
    const uint32 hi = color_dataF8[b >> 4];
    const uint32 lo = color_dataF8[b & 0xF];
    table[b] = (hi << 24) | (hi << 16) | (lo << 8) | lo;
  }
  swap_data(B_INT32_TYPE, table, sizeof(table), B_SWAP_BENDIAN_TO_HOST);
}

void HexRendererF8_2::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  uint8* top = static_cast<uint8*>(destination);
  uint8* bottom = top + dstBitsPerRow / 8;
  const int32 bytes = count / 2;
  for (int32 j = 0; j < bytes; j++) {
    const uint32 word = table[in[j]];
    store_word(top + 4 * j, word);
    store_word(bottom + 4 * j, word);
  }
}

void HexRendererF8_2::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  uint8* top = static_cast<uint8*>(destination);
  uint8* bottom = top + dstBitsPerRow / 8;
  const int32 bytes = count / 2;
  // One pixel to the right: the row opens with a clear half box and drops
  // the right pixel of its last cell.
  uint32 previous = 0;
  for (int32 j = 0; j < bytes; j++) {
    const uint32 current = table[in[j]];
    const uint32 word = shift_in_pixel(previous, current);
    store_word(top + 4 * j, word);
    store_word(bottom + 4 * j, word);
    previous = current;
  }
}
