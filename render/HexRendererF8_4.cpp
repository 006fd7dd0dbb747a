#include "render/HexRendererF8_4.h"

#include "render/ColorDataF8.h"
#include "render/PixelWords.h"

namespace {

// The dot within its 4 x 4 box: pixel rows 0 and 3 keep the middle two
// pixels, rows 1 and 2 all four.
constexpr uint32 EDGE = memory_word(0, 0xFF, 0xFF, 0);
// Odd rows: a word holds the right half of the previous box and the left
// half of the current one.
constexpr uint32 EDGE_PREVIOUS = memory_word(0xFF, 0, 0, 0);
constexpr uint32 EDGE_CURRENT = memory_word(0, 0, 0, 0xFF);
constexpr uint32 HALF_PREVIOUS = memory_word(0xFF, 0xFF, 0, 0);
constexpr uint32 HALF_CURRENT = memory_word(0, 0, 0xFF, 0xFF);

}  // namespace

HexRendererF8_4::HexRendererF8_4() : HexRenderer(4, 4) { ColorModelChanged(); }

void HexRendererF8_4::ColorModelChanged() {
  for (uint32 b = 0; b < 256; b++) {
    high[b] = fill_word(color_dataF8[b >> 4]);
    low[b] = fill_word(color_dataF8[b & 0xF]);
  }
  std::memcpy(colors, color_dataF8, sizeof(colors));
}

#if defined(__SSSE3__)
namespace {

// Sixteen cells, one colour state per byte, as their 64 pixels of box row
// width: each cell four times.
inline void boxes_of(__m128i palette, __m128i cells, __m128i out[4]) {
  const __m128i twice[2] = {_mm_unpacklo_epi8(cells, cells), _mm_unpackhi_epi8(cells, cells)};
  for (int k = 0; k < 2; k++) {
    out[2 * k] = _mm_shuffle_epi8(palette, _mm_unpacklo_epi8(twice[k], twice[k]));
    out[2 * k + 1] = _mm_shuffle_epi8(palette, _mm_unpackhi_epi8(twice[k], twice[k]));
  }
}

}  // namespace
#endif

void HexRendererF8_4::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 step = dstBitsPerRow / 8;
  uint8* row0 = static_cast<uint8*>(destination);
  uint8* row1 = row0 + step;
  uint8* row2 = row1 + step;
  uint8* row3 = row2 + step;
  const int32 bytes = count / 2;
  int32 j = 0;
#if defined(__SSSE3__)
  const __m128i palette = load_palette(colors);
  const __m128i edge = _mm_set1_epi32(int(EDGE));
  for (; j + 16 <= bytes; j += 16) {
    __m128i cells[2];
    split_cells(in + j, &cells[0], &cells[1]);
    for (int half = 0; half < 2; half++) {
      __m128i full[4];
      boxes_of(palette, cells[half], full);
      for (int k = 0; k < 4; k++) {
        const int32 at = 8 * j + 64 * half + 16 * k;
        const __m128i cut = _mm_and_si128(full[k], edge);
        store_vector(row0 + at, cut);
        store_vector(row1 + at, full[k]);
        store_vector(row2 + at, full[k]);
        store_vector(row3 + at, cut);
      }
    }
  }
#endif
  for (; j < bytes; j++) {
    const uint32 a = high[in[j]];
    const uint32 b = low[in[j]];
    const int32 at = 8 * j;
    store_word(row0 + at, a & EDGE);
    store_word(row0 + at + 4, b & EDGE);
    store_word(row1 + at, a);
    store_word(row1 + at + 4, b);
    store_word(row2 + at, a);
    store_word(row2 + at + 4, b);
    store_word(row3 + at, a & EDGE);
    store_word(row3 + at + 4, b & EDGE);
  }
}

void HexRendererF8_4::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 step = dstBitsPerRow / 8;
  uint8* row0 = static_cast<uint8*>(destination);
  uint8* row1 = row0 + step;
  uint8* row2 = row1 + step;
  uint8* row3 = row2 + step;
  const int32 bytes = count / 2;
  uint32 previous = 0;  // the empty box left of the first cell
  int32 j = 0;
#if defined(__SSSE3__)
  // The even row's pixels moved right by half a box; the edge rows' mask
  // moves with them.
  const __m128i palette = load_palette(colors);
  const __m128i edge = _mm_set1_epi32(int(EDGE_PREVIOUS | EDGE_CURRENT));
  __m128i last = _mm_setzero_si128();
  for (; j + 16 <= bytes; j += 16) {
    __m128i cells[2];
    split_cells(in + j, &cells[0], &cells[1]);
    for (int half = 0; half < 2; half++) {
      __m128i full[4];
      boxes_of(palette, cells[half], full);
      for (int k = 0; k < 4; k++) {
        const int32 at = 8 * j + 64 * half + 16 * k;
        const __m128i shifted = _mm_alignr_epi8(full[k], last, 14);
        const __m128i cut = _mm_and_si128(shifted, edge);
        store_vector(row0 + at, cut);
        store_vector(row1 + at, shifted);
        store_vector(row2 + at, shifted);
        store_vector(row3 + at, cut);
        last = full[k];
      }
    }
  }
  previous = uint32(_mm_cvtsi128_si32(_mm_srli_si128(last, 12)));
#endif
  auto put = [&](int32 at, uint32 current) {
    const uint32 edge = (previous & EDGE_PREVIOUS) | (current & EDGE_CURRENT);
    const uint32 middle = (previous & HALF_PREVIOUS) | (current & HALF_CURRENT);
    store_word(row0 + at, edge);
    store_word(row1 + at, middle);
    store_word(row2 + at, middle);
    store_word(row3 + at, edge);
    previous = current;
  };
  for (; j < bytes; j++) {
    put(8 * j, high[in[j]]);
    put(8 * j + 4, low[in[j]]);
  }
}
