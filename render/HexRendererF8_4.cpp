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

// The four pixel rows of a row of boxes.
struct BoxRows {
  uint8* row[4];

  BoxRows(void* destination, int32 dstBitsPerRow) {
    row[0] = static_cast<uint8*>(destination);
    for (int i = 1; i < 4; i++)
      row[i] = row[i - 1] + dstBitsPerRow / 8;
  }
  // Pixels at `at` of every row: the edge rows have the dot's corners cut.
  void put(int32 at, uint32 edge, uint32 middle) const {
    store_word(row[0] + at, edge);
    store_word(row[1] + at, middle);
    store_word(row[2] + at, middle);
    store_word(row[3] + at, edge);
  }
#if defined(__SSSE3__)
  void put(int32 at, __m128i edge, __m128i middle) const {
    store_vector(row[0] + at, edge);
    store_vector(row[1] + at, middle);
    store_vector(row[2] + at, middle);
    store_vector(row[3] + at, edge);
  }
#endif
};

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

// Hands `put` the 16 pixels of box row width at each offset, left to right,
// sixteen source bytes at a time; returns the bytes done.
template <typename Put>
inline int32 each_box_vector(const uint8* in, int32 bytes, const uint8 colors[16], Put put) {
  const __m128i palette = load_palette(colors);
  return each_sixteen_cells(in, bytes, [&](int32 cell, __m128i cells) {
    __m128i full[4];
    boxes_of(palette, cells, full);
    for (int k = 0; k < 4; k++)
      put(4 * cell + 16 * k, full[k]);
  });
}

}  // namespace
#endif

void HexRendererF8_4::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const BoxRows rows(destination, dstBitsPerRow);
  const int32 bytes = count / 2;
  int32 j = 0;
#if defined(__SSSE3__)
  const __m128i edge = _mm_set1_epi32(int(EDGE));
  j = each_box_vector(in, bytes, colors, [&](int32 at, __m128i full) {
    rows.put(at, _mm_and_si128(full, edge), full);
  });
#endif
  for (; j < bytes; j++) {
    const uint32 a = high[in[j]];
    const uint32 b = low[in[j]];
    rows.put(8 * j, a & EDGE, a);
    rows.put(8 * j + 4, b & EDGE, b);
  }
}

void HexRendererF8_4::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const BoxRows rows(destination, dstBitsPerRow);
  const int32 bytes = count / 2;
  uint32 previous = 0;  // the empty box left of the first cell
  int32 j = 0;
#if defined(__SSSE3__)
  // The even row's pixels moved right by half a box; the edge rows' mask
  // moves with them.
  const __m128i edge = _mm_set1_epi32(int(EDGE_PREVIOUS | EDGE_CURRENT));
  __m128i last = _mm_setzero_si128();
  j = each_box_vector(in, bytes, colors, [&](int32 at, __m128i full) {
    const __m128i shifted = _mm_alignr_epi8(full, last, 14);
    rows.put(at, _mm_and_si128(shifted, edge), shifted);
    last = full;
  });
  previous = uint32(_mm_cvtsi128_si32(_mm_srli_si128(last, 12)));
#endif
  auto put = [&](int32 at, uint32 current) {
    const uint32 edge = (previous & EDGE_PREVIOUS) | (current & EDGE_CURRENT);
    const uint32 middle = (previous & HALF_PREVIOUS) | (current & HALF_CURRENT);
    rows.put(at, edge, middle);
    previous = current;
  };
  for (; j < bytes; j++) {
    put(8 * j, high[in[j]]);
    put(8 * j + 4, low[in[j]]);
  }
}
