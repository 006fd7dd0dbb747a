// The program's cell colours as the 8-bit screen shows them.
#include "render/DefaultColors.h"

#include "interface/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

TEST(DefaultColorsTest, TheDefaultCellColoursHaveEntriesOfTheirOwn) {
  BScreen screen;
  std::set<uint8> used;
  for (const rgb_color& want : kDefaultColors) {
    const uint8 index = screen.IndexForColor(want);
    const rgb_color got = screen.ColorForIndex(index);
    const int worst = std::max({std::abs(got.red - want.red), std::abs(got.green - want.green),
                                std::abs(got.blue - want.blue)});
    EXPECT_LE(worst, 8) << int(want.red) << ", " << int(want.green) << " became " << int(got.red)
                        << ", " << int(got.green) << ", " << int(got.blue);
    used.insert(index);
  }
  EXPECT_EQ(used.size(), 16u);
  EXPECT_EQ(screen.IndexForColor(0, 0, 0), 0);
  // The alpha that the colour messages carry does not change the match.
  EXPECT_EQ(screen.IndexForColor(80, 255, 0, 128), screen.IndexForColor(80, 255, 0, 255));
}

}  // namespace
