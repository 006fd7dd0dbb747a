#include "render/HexRendererF8_1.h"

#include "render/ColorDataF8.h"
#include "render/PixelWords.h"
#include "support/ByteOrder.h"

HexRendererF8_1::HexRendererF8_1() : HexRenderer(1, 1) { ColorModelChanged(); }

void HexRendererF8_1::ColorModelChanged() {
  for (uint32 b = 0; b < 256; b++) {
    const uint32 hi = color_dataF8[b >> 4];
    const uint32 lo = color_dataF8[b & 0xF];
    first[b] = (hi << 24) | (lo << 16);
    second[b] = (hi << 8) | lo;
  }
  // Built as big-endian words: the first pixel is the most significant byte.
  swap_data(B_INT32_TYPE, first, sizeof(first), B_SWAP_BENDIAN_TO_HOST);
  swap_data(B_INT32_TYPE, second, sizeof(second), B_SWAP_BENDIAN_TO_HOST);
  std::memcpy(colors, color_dataF8, sizeof(colors));
}

void HexRendererF8_1::render_even(const void* source, void* destination, int32 count, int32) {
  const uint8* in = static_cast<const uint8*>(source);
  uint8* out = static_cast<uint8*>(destination);
  const int32 bytes = count / 2;
  int32 j = 0;
#if defined(__SSSE3__)
  // Sixteen source bytes at a time: 32 cells looked up at once in the 16
  // palette indexes.
  const __m128i palette = load_palette(colors);
  for (; j + 16 <= bytes; j += 16, out += 32) {
    __m128i first, second;
    split_cells(in + j, &first, &second);
    store_vector(out, _mm_shuffle_epi8(palette, first));
    store_vector(out + 16, _mm_shuffle_epi8(palette, second));
  }
#endif
  for (; j + 1 < bytes; j += 2, out += 4)
    store_word(out, first[in[j]] | second[in[j + 1]]);
  // A last byte without a partner paints its two cells and nothing more.
  if (j < bytes) std::memcpy(out, &first[in[j]], 2);
}

void HexRendererF8_1::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  render_even(source, destination, count, dstBitsPerRow);
}
