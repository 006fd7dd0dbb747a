#include "render/HexRendererF8_2.h"

#include "render/ColorDataF8.h"
#include "render/PixelWords.h"
#include "support/ByteOrder.h"

namespace {

// The two pixel rows of a row of dots.
struct DotRows {
  uint8* top;
  uint8* bottom;

  DotRows(void* destination, int32 dstBitsPerRow)
      : top(static_cast<uint8*>(destination)), bottom(top + dstBitsPerRow / 8) {}
  void put(int32 at, uint32 word) const {
    store_word(top + at, word);
    store_word(bottom + at, word);
  }
#if defined(__SSSE3__)
  void put(int32 at, __m128i a, __m128i b) const {
    store_vector(top + at, a);
    store_vector(top + at + 16, b);
    store_vector(bottom + at, a);
    store_vector(bottom + at + 16, b);
  }
#endif
};

#if defined(__SSSE3__)
// Sixteen source bytes, 32 cells, 64 pixels of each pixel row at a time:
// hands `put` each half's 32 pixels, left to right; returns the bytes done.
template <typename Put>
inline int32 each_dot_vector(const uint8* in, int32 bytes, const uint8 colors[16], Put put) {
  const __m128i palette = load_palette(colors);
  return each_sixteen_cells(in, bytes, [&](int32 cell, __m128i cells) {
    put(2 * cell, _mm_shuffle_epi8(palette, _mm_unpacklo_epi8(cells, cells)),
        _mm_shuffle_epi8(palette, _mm_unpackhi_epi8(cells, cells)));
  });
}
#endif

}  // namespace

HexRendererF8_2::HexRendererF8_2() : HexRenderer(2, 2) { ColorModelChanged(); }

void HexRendererF8_2::ColorModelChanged() {
  for (uint32 b = 0; b < 256; b++) {
    const uint32 hi = color_dataF8[b >> 4];
    const uint32 lo = color_dataF8[b & 0xF];
    table[b] = (hi << 24) | (hi << 16) | (lo << 8) | lo;
  }
  swap_data(B_INT32_TYPE, table, sizeof(table), B_SWAP_BENDIAN_TO_HOST);
  std::memcpy(colors, color_dataF8, sizeof(colors));
}

void HexRendererF8_2::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const DotRows rows(destination, dstBitsPerRow);
  const int32 bytes = count / 2;
  int32 j = 0;
#if defined(__SSSE3__)
  j = each_dot_vector(in, bytes, colors,
                      [&](int32 at, __m128i a, __m128i b) { rows.put(at, a, b); });
#endif
  for (; j < bytes; j++)
    rows.put(4 * j, table[in[j]]);
}

void HexRendererF8_2::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const DotRows rows(destination, dstBitsPerRow);
  const int32 bytes = count / 2;
  // One pixel to the right: the row opens with a clear half box and drops
  // the right pixel of its last cell.
  uint32 previous = 0;
  int32 j = 0;
#if defined(__SSSE3__)
  __m128i last = _mm_setzero_si128();
  j = each_dot_vector(in, bytes, colors, [&](int32 at, __m128i a, __m128i b) {
    rows.put(at, _mm_alignr_epi8(a, last, 15), _mm_alignr_epi8(b, a, 15));
    last = b;
  });
  previous = uint32(_mm_cvtsi128_si32(_mm_srli_si128(last, 12)));
#endif
  for (; j < bytes; j++) {
    const uint32 current = table[in[j]];
    rows.put(4 * j, shift_in_pixel(previous, current));
    previous = current;
  }
}
