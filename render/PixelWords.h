// Helpers of the dot renderers for words of 8-bit pixels, whose bytes land
// on consecutive pixels in memory order on any host.
#pragma once

#include "support/SupportDefs.h"

#include <array>
#include <bit>
#include <cstring>

// The word whose bytes lie in memory as a, b, c, d.
constexpr uint32 memory_word(uint8 a, uint8 b, uint8 c, uint8 d) {
  return std::bit_cast<uint32>(std::array<uint8, 4>{a, b, c, d});
}

// One palette index in all four pixels.
constexpr uint32 fill_word(uint8 index) { return uint32(index) * 0x01010101u; }

// The last pixel of `previous` followed by the first three of `current`,
// in memory order: `current` moved one pixel to the right.
constexpr uint32 shift_in_pixel(uint32 previous, uint32 current) {
  if constexpr (std::endian::native == std::endian::little)
    return (current << 8) | (previous >> 24);
  else
    return (current >> 8) | (previous << 24);
}

// Four words, lane 0 at the lowest address.
typedef uint32 pixel_words __attribute__((vector_size(16)));

inline void store_word(uint8* at, uint32 word) { std::memcpy(at, &word, sizeof(word)); }
inline void store_words(uint8* at, pixel_words words) { std::memcpy(at, &words, sizeof(words)); }

#if defined(__SSSE3__)
#include <tmmintrin.h>

// Sixteen bytes of colour states (32 cells, two per byte, the left one in
// the high nibble) as 32 colour states in cell order, one per byte:
// cells 0 to 15 in `first`, 16 to 31 in `second`.
inline void split_cells(const uint8* in, __m128i* first, __m128i* second) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i hi = _mm_and_si128(_mm_srli_epi16(cells, 4), nibble);
  const __m128i lo = _mm_and_si128(cells, nibble);
  *first = _mm_unpacklo_epi8(hi, lo);
  *second = _mm_unpackhi_epi8(hi, lo);
}

inline __m128i load_palette(const uint8 colors[16]) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors));
}

inline void store_vector(uint8* at, __m128i pixels) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
}
#endif
