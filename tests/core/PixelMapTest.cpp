// Pixel maps: where each pixel lies for every unit size.
#include "core/PixelMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PixelMapTest, AnEmptyMapPutsEveryPixelAtZero) {
  const PixelMap map;
  EXPECT_EQ(map.bits, nullptr);
  EXPECT_EQ(map.pixelSize, 0);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {5, 7}, {511, 511}})
    EXPECT_EQ(map.BitsOffset(x, y), 0);
}

// The unit of type Unit holding the pixel, as a byte address; its first
// bit's position in `bit`.
template <typename Unit>
const uint8* AddressIn(const PixelMap& map, int32 x, int32 y, int* bit) {
  Unit* unit;
  *bit = map.GetAddress(&unit, x, y);
  return reinterpret_cast<const uint8*>(unit);
}

TEST(PixelMapTest, AddressesOfEveryUnitSize) {
  uint8 memory[256] = {};
  struct Case {
    int32 offset, bitsPerRow, pixelSize, x, y;
    int unitBits;
    int32 unit;  // index of the unit holding the pixel
    int bit;     // position of the pixel's first bit in it
  };
  const std::vector<Case> cases = {
      {0, 64, 1, 33, 0, 32, 1, 1},  // the second word, bit 1
      {0, 64, 1, 0, 2, 32, 4, 0},   // the fifth word
      {0, 64, 4, 3, 0, 8, 1, 4},    // pixel 3 of a 4-bit map: low nibble of byte 1
      {0, 64, 4, 3, 0, 16, 0, 12},  {0, 64, 4, 17, 1, 64, 2, 4},
      {8, 512, 8, 10, 1, 8, 75, 0}, {12, 96, 1, 3, 0, 8, 1, 7},
  };
  const std::map<int, const uint8* (*)(const PixelMap&, int32, int32, int*)> addressIn = {
      {8, AddressIn<uint8>},
      {16, AddressIn<uint16>},
      {32, AddressIn<uint32>},
      {64, AddressIn<uint64>}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pixel (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") in units of " +
                 std::to_string(c.unitBits));
    const PixelMap map(memory, c.offset, c.bitsPerRow, 64, 4, c.pixelSize);
    EXPECT_EQ(map.BitsOffset(c.x, c.y), c.y * c.bitsPerRow + c.offset + c.x * c.pixelSize);
    int bit = -1;
    const uint8* at = addressIn.at(c.unitBits)(map, c.x, c.y, &bit);
    EXPECT_EQ(at, memory + c.unit * c.unitBits / 8);
    EXPECT_EQ(bit, c.bit);
  }
}

}  // namespace
