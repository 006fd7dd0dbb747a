/*
 * Runs swap_data over small buffers and compares the bytes afterwards, so that layout is checked
 * and not just values. The first test pins the byte order itself, the second applies each
 * conversion and its reverse to the types in its table, and the third checks that a refused call
 * leaves the data alone. The expectations hold on hosts of either byte order, because a conversion
 * between host and a named order swaps only when the two differ.
 */
#include "support/ByteOrder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr bool kLittle = std::endian::native == std::endian::little;

std::vector<unsigned char> raw(const void* data, size_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(p, p + size);
}

TEST(ByteOrder, BigEndianBytesAreWrittenMostSignificantFirst) {
  uint32 words[2] = {0x01020304u, 0xA0B0C0D0u};
  ASSERT_EQ(swap_data(B_UINT32_TYPE, words, sizeof words, B_SWAP_HOST_TO_BENDIAN), B_OK);
  EXPECT_EQ(raw(words, sizeof words),
            (std::vector<unsigned char>{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));

  int16 shorts[1] = {0x0102};
  ASSERT_EQ(swap_data(B_INT16_TYPE, shorts, sizeof shorts, B_SWAP_HOST_TO_BENDIAN), B_OK);
  EXPECT_EQ(raw(shorts, 2), (std::vector<unsigned char>{1, 2}));

  uint64 longWord = 0x0102030405060708ull;
  ASSERT_EQ(swap_data(B_UINT64_TYPE, &longWord, 8, B_SWAP_HOST_TO_LENDIAN), B_OK);
  EXPECT_EQ(raw(&longWord, 8), (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ByteOrder, RoundTripsRestoreEveryType) {
  // A point or a rect is swapped in units of 4 bytes, not as a whole, but its length is still
  // counted in whole items of 8 or 16 bytes.
  const struct {
    type_code type;
    size_t unit;   // bytes reversed together
    size_t items;  // bytes of one item
  } types[] = {
      {B_INT16_TYPE, 2, 2}, {B_UINT16_TYPE, 2, 2}, {B_INT32_TYPE, 4, 4},  {B_UINT32_TYPE, 4, 4},
      {B_FLOAT_TYPE, 4, 4}, {B_INT64_TYPE, 8, 8},  {B_UINT64_TYPE, 8, 8}, {B_DOUBLE_TYPE, 8, 8},
      {B_POINT_TYPE, 4, 8}, {B_RECT_TYPE, 4, 16},
  };
  const std::pair<swap_action, swap_action> trips[] = {
      {B_SWAP_HOST_TO_BENDIAN, B_SWAP_BENDIAN_TO_HOST},
      {B_SWAP_HOST_TO_LENDIAN, B_SWAP_LENDIAN_TO_HOST},
      {B_SWAP_ALWAYS, B_SWAP_ALWAYS},
  };
  for (const auto& t : types) {
    SCOPED_TRACE(testing::Message() << std::hex << t.type);
    EXPECT_TRUE(is_type_swapped(t.type));
    // 3 items, one byte off alignment.
    std::vector<unsigned char> storage(3 * t.items + 1);
    unsigned char* data = storage.data() + 1;
    const size_t length = 3 * t.items;
    // As 7 is odd, the values stay distinct when cut to 8 bits, so a byte in the wrong place
    // cannot match by chance.
    for (size_t i = 0; i < length; i++)
      data[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> original(data, data + length);
    for (const auto& [there, back] : trips) {
      ASSERT_EQ(swap_data(t.type, data, length, there), B_OK);
      // Going to big endian swaps on a little-endian host, and going to little endian swaps on a
      // big-endian one; the comparison with kLittle covers both.
      const bool swapped = there == B_SWAP_ALWAYS || (there == B_SWAP_HOST_TO_BENDIAN) == kLittle;
      for (size_t i = 0; i < length; i++) {
        size_t unitStart = i - i % t.unit;
        // Gives the byte's mirror image within its unit. With a unit of 4, byte 6 lies in the unit
        // starting at 4 and comes from 4 + (3 - 2) = 5.
        size_t mirror = swapped ? unitStart + (t.unit - 1 - i % t.unit) : i;
        ASSERT_EQ(data[i], original[mirror]) << "byte " << i;
      }
      ASSERT_EQ(swap_data(t.type, data, length, back), B_OK);
      EXPECT_EQ(std::vector<unsigned char>(data, data + length), original);
    }
  }
}

TEST(ByteOrder, RefusesWhatItCannotSwapAndLeavesDataAlone) {
  unsigned char data[16];
  for (int i = 0; i < 16; i++)
    data[i] = static_cast<unsigned char>(i);
  const std::vector<unsigned char> original = raw(data, 16);
  const struct {
    const char* name;
    type_code type;
    size_t length;
    // Kept as an int so that the table can hold a value that is no named action; it is cast at the
    // call.
    int action;
  } cases[] = {
      {"string", B_STRING_TYPE, 4, B_SWAP_ALWAYS},
      {"bytes", B_INT8_TYPE, 4, B_SWAP_ALWAYS},
      {"bool", B_BOOL_TYPE, 4, B_SWAP_ALWAYS},
      {"raw", B_RAW_TYPE, 16, B_SWAP_ALWAYS},
      {"odd int16 length", B_INT16_TYPE, 3, B_SWAP_ALWAYS},
      {"partial int32", B_INT32_TYPE, 6, B_SWAP_ALWAYS},
      {"partial point", B_POINT_TYPE, 12, B_SWAP_ALWAYS},
      {"partial rect", B_RECT_TYPE, 12, B_SWAP_ALWAYS},
      {"unknown action", B_INT32_TYPE, 4, 7},  // the largest value a swap_action may hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(swap_data(c.type, data, c.length, static_cast<swap_action>(c.action)), B_BAD_VALUE);
    EXPECT_EQ(raw(data, 16), original);
  }
  EXPECT_EQ(swap_data(B_INT32_TYPE, nullptr, 4, B_SWAP_ALWAYS), B_BAD_VALUE);
  // A null pointer is accepted when there are no bytes to touch.
  EXPECT_EQ(swap_data(B_INT32_TYPE, nullptr, 0, B_SWAP_ALWAYS), B_OK);
  EXPECT_FALSE(is_type_swapped(B_STRING_TYPE));
  EXPECT_FALSE(is_type_swapped(B_INT8_TYPE));
}

}  // namespace
