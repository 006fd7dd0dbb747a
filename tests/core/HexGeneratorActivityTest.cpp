// The generator's transition counts against a per-cell count made with the
// model's class finder: survivals over the live cells' classes, births over
// the dead cells'.
#include "core/HexGenerator.h"

#include "core/NaiveHexModel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// What the counts should be for one generation from `src` under `rule`.
std::vector<uint64> NaiveActivity(const std::vector<uint32>& src, int32 wordsPerRow, uint32 rule) {
  std::vector<uint64> counts(32, 0);
  const int64 width = 32 * static_cast<int64>(wordsPerRow);
  const int64 rows = static_cast<int64>(src.size()) / wordsPerRow;
  for (int64 r = 1; r <= rows - 2; r++) {
    for (int64 x = 0; x < width; x++) {
      const int64 i = r * width + x;
      bool around[naive::kDirections];
      around[naive::kE] = naive::Cell(src.data(), i + 1);
      around[naive::kNE] = naive::Cell(src.data(), i - width + 1);
      around[naive::kNW] = naive::Cell(src.data(), i - width);
      around[naive::kW] = naive::Cell(src.data(), i - 1);
      around[naive::kSW] = naive::Cell(src.data(), i + width - 1);
      around[naive::kSE] = naive::Cell(src.data(), i + width);
      const int bit = (naive::Cell(src.data(), i) ? 0 : 16) + naive::ClassOf(around);
      if ((rule >> bit & 1) != 0) counts[static_cast<size_t>(bit)]++;
    }
  }
  return counts;
}

TEST(HexGeneratorActivity, CountsMatchThePerCellModel) {
  const int32 widthsInWords[] = {1, 3, 8, 9, 17};
  const int32 realRows[] = {1, 2, 7, 40};
  std::mt19937 random(77);
  for (int32 w : widthsInWords) {
    for (int32 h : realRows) {
      for (int trial = 0; trial < 4; trial++) {
        // All bits, spare ones too, with and without birth on nothing.
        uint32 rule = random();
        if (trial == 0) rule = 0xFFFFFFFFu;
        if (trial == 1) rule |= 1u << 16;
        std::vector<uint32> src(static_cast<size_t>(w) * (h + 2));
        for (uint32& word : src)
          word = trial == 2 ? random() & random() : random();
        SCOPED_TRACE(testing::Message()
                     << w << " words x " << h << " rows, rule " << std::hex << rule);
        HexGenerator generator(rule);
        for (int step = 0; step < 3; step++) {
          std::vector<uint32> counted(src.size()), plain(src.size());
          std::vector<uint64> activity(32, 12345);
          generator.Generate(src.data(), counted.data(), static_cast<int32>(src.size()), w,
                             activity.data());
          generator.Generate(src.data(), plain.data(), static_cast<int32>(src.size()), w);
          EXPECT_EQ(activity, NaiveActivity(src, w, rule)) << "step " << step;
          // Counting changes nothing of the generation itself.
          ASSERT_EQ(counted, plain);
          src = counted;
        }
      }
    }
  }
}

// The counts follow the rule installed last, and every cell of the real rows
// is counted once: with every bit set, the counts add up to the field.
TEST(HexGeneratorActivity, FollowsTheRuleAndCountsEveryCellOnce) {
  const int32 w = 5;
  const int32 h = 11;
  std::mt19937 random(5);
  std::vector<uint32> src(static_cast<size_t>(w) * (h + 2)), dst(src.size());
  for (uint32& word : src)
    word = random();
  HexGenerator generator(0);
  for (uint32 rule : {0xFFFFFFFFu, 0x1FFF0000u, 0x00001FFFu}) {
    generator.SetRule(rule);
    std::vector<uint64> activity(32);
    generator.Generate(src.data(), dst.data(), static_cast<int32>(src.size()), w, activity.data());
    EXPECT_EQ(activity, NaiveActivity(src, w, rule));
    uint64 sum = 0;
    for (uint64 count : activity)
      sum += count;
    uint64 live = 0;
    for (int32 j = w; j < w * (h + 1); j++)
      live += static_cast<uint64>(__builtin_popcount(src[static_cast<size_t>(j)]));
    const uint64 cells = 32u * w * h;
    EXPECT_EQ(sum, rule == 0xFFFFFFFFu ? cells : rule == 0x1FFF0000u ? cells - live : live);
  }
}

}  // namespace
