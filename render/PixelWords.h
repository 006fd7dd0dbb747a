// Helpers of the dot renderers for 32-bit words of four 8-bit pixels, whose
// bytes land on four consecutive pixels in memory order on any host.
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

inline void store_word(uint8* at, uint32 word) { std::memcpy(at, &word, sizeof(word)); }
