// The 8-bit palette and the screen's colour answers.
#include "interface/Screen.h"
#include "interface/SystemPalette.h"
#include "interface/private/ScreenFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Gives the squared Euclidean distance over red, green and blue, leaving alpha out. The channels
// promote to int before the subtraction, so a difference can be negative, and the largest sum, 3 *
// 255 * 255 = 195075, fits easily. Callers take the root before comparing with a margin, because
// the triangle inequality holds for distances and not for their squares.
int distance(rgb_color a, rgb_color b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

// Gives the largest difference on a single channel, alpha ignored: (10, 20, 30) against (12, 10,
// 30) gives 10.
int worst_channel(rgb_color a, rgb_color b) {
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

std::string text(rgb_color c) {
  return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
         std::to_string(c.blue) + ")";
}

TEST(SystemPaletteTest, EntryZeroIsBlackAndEveryOtherEntryDiffers) {
  const color_map* map = BScreen().ColorMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->color_list[0], (rgb_color{0, 0, 0, 255}));
  std::set<uint32> seen;
  for (int i = 0; i < 256; i++) {
    const rgb_color c = map->color_list[i];
    // The key packs the three channels into 24 bits without alpha, so entries that differ only in
    // alpha would count as one and leave the set short of 256.
    seen.insert(uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue);
  }
  EXPECT_EQ(seen.size(), 256u);
  // Black, white and the primaries are exact.
  for (rgb_color c :
       {rgb_color{255, 255, 255, 255}, rgb_color{255, 0, 0, 255}, rgb_color{0, 255, 0, 255},
        rgb_color{0, 0, 255, 255}, rgb_color{255, 255, 0, 255}, rgb_color{0, 255, 255, 255},
        rgb_color{255, 0, 255, 255}})
    EXPECT_EQ(map->color_list[BScreen().IndexForColor(c)], c) << text(c);
}

TEST(SystemPaletteTest, GeneralColoursLandClose) {
  // Over a grid of colours: the quick match is never far from the colour,
  // and never much worse than the best entry there is.
  BScreen screen;
  // A step of 15 meets both ends of the range, since 17 * 15 = 255. That is 18 values per channel
  // and 5832 colours, the corners of the cube among them.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const rgb_color want{uint8(r), uint8(g), uint8(b), 255};
        const rgb_color got = screen.ColorForIndex(screen.IndexForColor(want));
        // This is the yardstick for the quick match: the entry nearest to the colour itself, not
        // to the centre of its block.
        const rgb_color best =
            screen.ColorForIndex(SystemPalette::NearestIndex(want.red, want.green, want.blue));
        ASSERT_LE(worst_channel(got, want), 32) << text(want) << " became " << text(got);
        // The match is made at the centre of the colour's 15-bit block, at
        // most 3.5 away on each channel, so by the triangle inequality it
        // is at most twice that distance further than the best entry.
        ASSERT_LE(std::sqrt(distance(got, want)),
                  std::sqrt(distance(best, want)) + 2 * std::sqrt(3 * 3.5 * 3.5) + 1e-9)
            << text(want) << " became " << text(got) << ", best " << text(best);
      }
  // Greys stay grey.
  for (int v = 0; v < 256; v++) {
    const rgb_color got = screen.ColorForIndex(screen.IndexForColor(uint8(v), uint8(v), uint8(v)));
    ASSERT_EQ(got.red, got.green) << v;
    ASSERT_EQ(got.green, got.blue) << v;
    ASSERT_LE(std::abs(got.red - v), 8) << v;
  }
}

TEST(SystemPaletteTest, TransparencyKeepsItsMagicIndex) {
  BScreen screen;
  EXPECT_EQ(screen.ColorForIndex(B_TRANSPARENT_MAGIC_CMAP8), B_TRANSPARENT_COLOR);
  EXPECT_EQ(screen.IndexForColor(B_TRANSPARENT_COLOR), B_TRANSPARENT_MAGIC_CMAP8);
  // The same colour, opaque, is an ordinary colour.
  const rgb_color opaque{B_TRANSPARENT_COLOR.red, B_TRANSPARENT_COLOR.green,
                         B_TRANSPARENT_COLOR.blue, 255};
  EXPECT_NE(screen.IndexForColor(opaque), B_TRANSPARENT_MAGIC_CMAP8);
  // The index map has one entry for each 15-bit colour, five bits per channel. If one held the
  // magic index, an opaque colour looked up there would come out transparent.
  for (int c = 0; c < 32768; c++)
    ASSERT_NE(screen.ColorMap()->index_map[c], B_TRANSPARENT_MAGIC_CMAP8) << c;
  EXPECT_EQ(screen.InvertIndex(B_TRANSPARENT_MAGIC_CMAP8), B_TRANSPARENT_MAGIC_CMAP8);
  // The loop stops before 255, the magic index, whose colour is not opaque.
  for (int i = 0; i < 255; i++)
    EXPECT_EQ(screen.ColorForIndex(uint8(i)).alpha, 255) << i;
}

TEST(SystemPaletteTest, InversionMapsToTheInverseColour) {
  BScreen screen;
  EXPECT_EQ(screen.ColorForIndex(screen.InvertIndex(0)), (rgb_color{255, 255, 255, 255}));
  EXPECT_EQ(screen.InvertIndex(screen.InvertIndex(0)), 0);
  for (int i = 0; i < 255; i++) {
    const rgb_color c = screen.ColorForIndex(uint8(i));
    // The palette need not hold the exact inverse, so the check below allows 32 per channel. An
    // entry (200, 100, 0) would want (55, 155, 255).
    const rgb_color inverse{uint8(255 - c.red), uint8(255 - c.green), uint8(255 - c.blue), 255};
    const rgb_color got = screen.ColorForIndex(screen.InvertIndex(uint8(i)));
    ASSERT_LE(worst_channel(got, inverse), 32) << i;
  }
}

// This is a function because the screen takes its frame from a callback. Edges are inclusive, so 0
// to 799 is 800 pixels across.
BRect small_desktop() { return BRect(0, 0, 799, 599); }

TEST(ScreenTest, OneScreenWithADefaultFrame) {
  BScreen screen;
  EXPECT_TRUE(screen.IsValid());
  EXPECT_EQ(screen.ColorSpace(), B_RGB32);
  EXPECT_EQ(screen.Frame(), BRect(0, 0, 1279, 1023));
  EXPECT_EQ(screen.SetToNext(), B_ERROR);
  EXPECT_TRUE(screen.IsValid());
  EXPECT_TRUE(BScreen(static_cast<BWindow*>(nullptr)).IsValid());
  BScreen other(screen_id{1});
  EXPECT_FALSE(other.IsValid());
  EXPECT_FALSE(other.Frame().IsValid());

  // The provider is shared by the whole process, and a BScreen that already exists follows it at
  // its next Frame(). Passing nullptr below brings the default back; without that, later tests
  // would see the small desktop.
  set_screen_frame_provider(small_desktop);
  EXPECT_EQ(screen.Frame(), BRect(0, 0, 799, 599));
  set_screen_frame_provider(nullptr);
  EXPECT_EQ(screen.Frame(), BRect(0, 0, 1279, 1023));
}

}  // namespace
