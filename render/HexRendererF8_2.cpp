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
  std::memcpy(colors, color_dataF8, sizeof(colors));
}

void HexRendererF8_2::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  uint8* top = static_cast<uint8*>(destination);
  uint8* bottom = top + dstBitsPerRow / 8;
  const int32 bytes = count / 2;
  int32 j = 0;
#if defined(__SSSE3__)
  // Sixteen source bytes, 32 cells, 64 pixels of each pixel row at a time.
  const __m128i palette = load_palette(colors);
  for (; j + 16 <= bytes; j += 16) {
    __m128i cells[2];
    split_cells(in + j, &cells[0], &cells[1]);
    for (int half = 0; half < 2; half++) {
      const __m128i a = _mm_shuffle_epi8(palette, _mm_unpacklo_epi8(cells[half], cells[half]));
      const __m128i b = _mm_shuffle_epi8(palette, _mm_unpackhi_epi8(cells[half], cells[half]));
      const int32 at = 4 * j + 32 * half;
      store_vector(top + at, a);
      store_vector(top + at + 16, b);
      store_vector(bottom + at, a);
      store_vector(bottom + at + 16, b);
    }
  }
#endif
  for (; j < bytes; j++) {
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
  int32 j = 0;
#if defined(__SSSE3__)
  const __m128i palette = load_palette(colors);
  __m128i last = _mm_setzero_si128();
  for (; j + 16 <= bytes; j += 16) {
    __m128i cells[2];
    split_cells(in + j, &cells[0], &cells[1]);
    for (int half = 0; half < 2; half++) {
      const __m128i a = _mm_shuffle_epi8(palette, _mm_unpacklo_epi8(cells[half], cells[half]));
      const __m128i b = _mm_shuffle_epi8(palette, _mm_unpackhi_epi8(cells[half], cells[half]));
      const __m128i shiftedA = _mm_alignr_epi8(a, last, 15);
      const __m128i shiftedB = _mm_alignr_epi8(b, a, 15);
      const int32 at = 4 * j + 32 * half;
      store_vector(top + at, shiftedA);
      store_vector(top + at + 16, shiftedB);
      store_vector(bottom + at, shiftedA);
      store_vector(bottom + at + 16, shiftedB);
      last = b;
    }
  }
  previous = uint32(_mm_cvtsi128_si32(_mm_srli_si128(last, 12)));
#endif
  for (; j < bytes; j++) {
    const uint32 current = table[in[j]];
    const uint32 word = shift_in_pixel(previous, current);
    store_word(top + 4 * j, word);
    store_word(bottom + 4 * j, word);
    previous = current;
  }
}
