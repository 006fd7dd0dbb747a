// The generator's transition counts against a per-cell count made with the
// model's class finder: survivals over the live cells' classes, births over
// the dead cells'. Noting only which transitions were taken, and counting
// without generating, agree with that count too.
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

uint32 TakenIn(const std::vector<uint64>& counts) {
  uint32 taken = 0;
  for (size_t bit = 0; bit < counts.size(); bit++)
    if (counts[bit] != 0) taken |= 1u << bit;
  return taken;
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
          const int32 words = static_cast<int32>(src.size());
          std::vector<uint32> counted(src.size()), plain(src.size()), noted(src.size());
          std::vector<uint64> activity(32, 12345), alone(32, 12345);
          generator.Generate(src.data(), counted.data(), words, w, activity.data());
          generator.Generate(src.data(), plain.data(), words, w);
          const uint32 taken = generator.GenerateNotingTaken(src.data(), noted.data(), words, w);
          generator.Count(src.data(), words, w, alone.data());
          const std::vector<uint64> naive = NaiveActivity(src, w, rule);
          EXPECT_EQ(activity, naive) << "step " << step;
          EXPECT_EQ(alone, naive) << "step " << step;
          EXPECT_EQ(taken, TakenIn(naive)) << "step " << step;
          // Counting changes nothing of the generation itself.
          ASSERT_EQ(counted, plain);
          ASSERT_EQ(noted, plain);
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

// A transition taken by one cell at the field's end alone is still noted,
// however far the search for untaken ones has gone: on an empty field with
// every bit set, one live cell in the last real row is the only survival.
TEST(HexGeneratorActivity, NotingSeesATransitionTakenOnlyAtTheEnd) {
  const int32 w = 9;
  const int32 h = 150;  // several stretches of blocks, and words past the last block
  HexGenerator generator(0xFFFFFFFFu);
  for (int32 word : {w * h - 1, w * h - 6, w * h - 9}) {
    std::vector<uint32> src(static_cast<size_t>(w) * (h + 2)), dst(src.size());
    src[static_cast<size_t>(w + word)] = 1u << 7;
    const uint32 taken =
        generator.GenerateNotingTaken(src.data(), dst.data(), static_cast<int32>(src.size()), w);
    EXPECT_EQ(taken, TakenIn(NaiveActivity(src, w, 0xFFFFFFFFu))) << "word " << word;
    EXPECT_NE(taken & 1u, 0u) << "word " << word;
  }
}

}  // namespace
