// The maps of platform bitmaps, and sub-maps.
#include "render/Maps.h"

#include "interface/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MapsTest, SubMaps) {
  std::vector<uint8> pixels(512 * 512);
  const PixelMap map(pixels.data(), 0, 4096, 512, 512, 8);
  const PixelMap sub = GetPixelMap(&map, 10, 20, 110, 70);
  EXPECT_EQ(sub.bits, pixels.data());
  EXPECT_EQ(sub.width, 100);
  EXPECT_EQ(sub.height, 50);
  EXPECT_EQ(sub.offset, 20 * 4096 + 80);
  EXPECT_EQ(sub.bitsPerRow, 4096);
  EXPECT_EQ(sub.pixelSize, 8);
  // Pixel (0, 0) of the sub-map is pixel (10, 20) of the map.
  uint8* a;
  uint8* b;
  sub.GetAddress(&a, 3, 4);
  map.GetAddress(&b, 13, 24);
  EXPECT_EQ(a, b);
  // A sub-map of a sub-map adds up.
  EXPECT_EQ(GetPixelMap(&sub, 1, 2, 5, 6).offset, 22 * 4096 + 88);
  // An inverted rectangle has no size; no map gives the empty map.
  EXPECT_EQ(GetPixelMap(&map, 50, 50, 40, 60).width, 0);
  EXPECT_EQ(GetPixelMap(&map, 50, 50, 60, 40).height, 0);
  EXPECT_EQ(GetPixelMap(static_cast<const PixelMap*>(nullptr), 0, 0, 1, 1).pixelSize, 0);
}

TEST(MapsTest, BitmapsByColourSpace) {
  struct Case {
    color_space space;
    int32 pixelSize;
  };
  const std::vector<Case> cases = {
      {B_CMAP8, 8},      {B_GRAY8, 8},       {B_RGB16, 16},      {B_RGB15, 16},    {B_RGBA15, 16},
      {B_RGB16_BIG, 16}, {B_RGB15_BIG, 16},  {B_RGBA15_BIG, 16}, {B_RGB32, 32},    {B_RGBA32, 32},
      {B_RGB32_BIG, 32}, {B_RGBA32_BIG, 32}, {B_RGB24, 1},       {B_RGB24_BIG, 1}, {B_GRAY1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.space));
    BBitmap bitmap(BRect(0, 0, 511, 511), c.space);
    if (!bitmap.IsValid()) continue;  // a space the kit does not make bitmaps of
    const PixelMap map = GetPixelMap(&bitmap);
    EXPECT_EQ(map.bits, bitmap.Bits());
    EXPECT_EQ(map.offset, 0);
    EXPECT_EQ(map.bitsPerRow, 8 * bitmap.BytesPerRow());
    EXPECT_EQ(map.width, 512);
    EXPECT_EQ(map.height, 512);
    EXPECT_EQ(map.pixelSize, c.pixelSize);
  }
}

TEST(MapsTest, BitmapSizesRoundUp) {
  BBitmap bitmap(BRect(0.5f, 2, 100.25f, 11), B_CMAP8);
  ASSERT_TRUE(bitmap.IsValid());
  const PixelMap map = GetPixelMap(&bitmap);
  EXPECT_EQ(map.width, 101);  // ceil(99.75) + 1
  EXPECT_EQ(map.height, 10);
  EXPECT_EQ(GetPixelMap(static_cast<const BBitmap*>(nullptr)).bits, nullptr);
}

}  // namespace
