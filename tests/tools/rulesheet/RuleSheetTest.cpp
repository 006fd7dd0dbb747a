// The rule diagram's picture sheet: the committed file is what the
// generator draws, it loads as the diagram loads it, and its pictures show
// each class's arrangement and tell set from clear.
#include "interface/Bitmap.h"
#include "tools/rulesheet/RuleSheet.h"
#include "tools/rulesheet/TgaWriter.h"
#include "translation/TranslationUtils.h"

#include "core/NaiveHexModel.h"
#include "platform/translation/TestPictures.h"
#include "platform/translation/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

TEST(RuleSheet, EachColumnShowsAnArrangementOfItsOwnClass) {
  static_assert(int{RuleSheet::kE} == naive::kE && int{RuleSheet::kSE} == naive::kSE);
  for (int32 c = 0; c < RuleSheet::kClasses; c++) {
    bool alive[naive::kDirections];
    for (int d = 0; d < naive::kDirections; d++)
      alive[d] = (RuleSheet::Arrangement(c) >> d) & 1;
    EXPECT_EQ(naive::ClassOf(alive), c);
  }
  EXPECT_EQ(RuleSheet::Arrangement(-1), 0);
  EXPECT_EQ(RuleSheet::Arrangement(13), 0);
}

TEST(RuleSheet, TheCommittedSheetIsWhatTheGeneratorDraws) {
  std::vector<uint32> drawn = RuleSheet::Draw();
  ASSERT_EQ(drawn.size(), size_t{416} * 128);
  std::vector<uint8> expected = TgaWriter::Encode(drawn.data(), 416, 128);
  EXPECT_EQ(pictures::ReadFile(COMBRIX_COMMITTED_SHEET), expected)
      << "remake it with: cmake --build build --target update_rule_sheet";
  EXPECT_EQ(pictures::ReadFile(COMBRIX_BUILD_DIR "/rule_control.tga"), expected)
      << "the copy beside the program";
}

TEST(RuleSheet, LoadsBesideTheProgramAt416By128) {
  pictures::WorkingDirectory here(COMBRIX_BUILD_DIR);
  std::unique_ptr<BBitmap> sheet(BTranslationUtils::GetBitmapFile("rule_control.tga"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Bounds(), BRect(0, 0, 415, 127));
  EXPECT_EQ(pictures::PixelsOf(*sheet), RuleSheet::Draw());
}

TEST(TgaWriter, RefusesSizesATgaCannotHold) {
  uint32 pixel = 0;
  EXPECT_TRUE(TgaWriter::Encode(nullptr, 1, 1).empty());
  EXPECT_TRUE(TgaWriter::Encode(&pixel, 0, 1).empty());
  EXPECT_TRUE(TgaWriter::Encode(&pixel, 1, 65536).empty());
  EXPECT_EQ(TgaWriter::Encode(&pixel, 1, 1).size(), 22u);
}

// The pixel at the middle of a cell's hexagon, direction -1 for the centre.
uint32 HexagonPixel(const std::vector<uint32>& sheet, int32 left, int32 top, int direction) {
  // Centres on a grid of pointy-topped hexagons, as in the field.
  const double angles[] = {0, 60, 120, 180, 240, 300};
  double x = left + 16;
  double y = top + 16;
  if (direction >= 0) {
    double a = angles[direction] * M_PI / 180;
    x += 9.5 * std::cos(a);
    y -= 9.5 * std::sin(a);
  }
  return sheet[static_cast<size_t>(std::floor(y)) * 416 + static_cast<size_t>(std::floor(x))];
}

double Brightness(uint32 argb) {
  return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
}

TEST(RuleSheet, PicturesShowLiveNeighboursAndTheCentre) {
  std::vector<uint32> sheet = RuleSheet::Draw();
  for (int32 half = 0; half < 2; half++) {
    std::set<uint32> live, dead, survivalCentre, birthCentre;
    for (int32 row = 0; row < 2; row++) {
      for (int32 c = 0; c < RuleSheet::kClasses; c++) {
        int32 left = c * 32;
        int32 top = half * 64 + row * 32;
        for (int d = 0; d < 6; d++) {
          uint32 pixel = HexagonPixel(sheet, left, top, d);
          ((RuleSheet::Arrangement(c) >> d) & 1 ? live : dead).insert(pixel);
        }
        (row == 0 ? survivalCentre : birthCentre).insert(HexagonPixel(sheet, left, top, -1));
      }
    }
    // One colour for live neighbours and another for dead ones; the live
    // centre of survival differs from the dead centre of birth.
    ASSERT_EQ(live.size(), 1u) << "half " << half;
    ASSERT_EQ(dead.size(), 1u) << "half " << half;
    EXPECT_GT(std::fabs(Brightness(*live.begin()) - Brightness(*dead.begin())), 40);
    ASSERT_EQ(survivalCentre.size(), 1u);
    ASSERT_EQ(birthCentre.size(), 1u);
    EXPECT_NE(*survivalCentre.begin(), *birthCentre.begin());
    EXPECT_EQ(*birthCentre.begin(), *dead.begin());
  }
}

double Distance(uint32 a, uint32 b) {
  double sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    double d = static_cast<double>((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    sum += d * d;
  }
  return std::sqrt(sum);
}

TEST(RuleSheet, EverySetPictureStandsApartFromItsClearOne) {
  std::vector<uint32> sheet = RuleSheet::Draw();
  auto at = [&](int32 x, int32 y) { return sheet[static_cast<size_t>(y) * 416 + x]; };
  for (int32 i = 0; i < 32; i++) {
    int32 column = i % 16;
    if (column >= RuleSheet::kClasses) continue;
    int32 left = column * 32;
    int32 top = (i / 16) * 32;
    // The background, seen in a corner, is much brighter when set ...
    EXPECT_GT(Brightness(at(left + 3, top + 67)) - Brightness(at(left + 3, top + 3)), 80)
        << "bit " << i;
    // ... and the picture as a whole differs far more than shades of grey.
    double apart = 0;
    for (int32 y = 0; y < 32; y++) {
      for (int32 x = 0; x < 32; x++) {
        apart += Distance(at(left + x, top + y), at(left + x, top + 64 + y));
      }
    }
    EXPECT_GT(apart / 1024, 80) << "bit " << i;
  }
}

}  // namespace
