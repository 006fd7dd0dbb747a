// The activity record: a transition turns quiet after 100 generations in a
// row untaken and loses the mark the first time a cell takes it again; the
// field starts its record afresh with a new rule or when counting starts,
// and counts its last generation when asked, from the field it started from.
#include "core/RuleActivity.h"

#include "core/Combrix.h"
#include "core/HexGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void RecordGenerations(RuleActivity* activity, int generations, uint32 taken) {
  uint64 counts[32];
  for (int bit = 0; bit < 32; bit++)
    counts[bit] = (taken >> bit & 1) != 0 ? 7 : 0;
  for (int g = 0; g < generations; g++)
    activity->Record(counts);
}

TEST(RuleActivity, QuietAfterAHundredUntakenGenerationsUntilTakenAgain) {
  RuleActivity activity;
  const uint32 taken = 1u << 3 | 1u << 20;
  const uint32 untaken = RuleActivity::kTransitions & ~taken;
  RecordGenerations(&activity, RuleActivity::kQuietAfter - 1, taken);
  EXPECT_EQ(activity.QuietMask(), 0u);
  EXPECT_EQ(activity.Count(3), 7u);
  EXPECT_EQ(activity.Count(4), 0u);
  RecordGenerations(&activity, 1, taken);
  EXPECT_EQ(activity.QuietMask(), untaken);

  // Bit 5 taken once: no longer quiet, and quiet again only after another
  // full run of untaken generations.
  RecordGenerations(&activity, 1, taken | 1u << 5);
  EXPECT_EQ(activity.QuietMask(), untaken & ~(1u << 5));
  RecordGenerations(&activity, RuleActivity::kQuietAfter - 1, taken);
  EXPECT_EQ(activity.QuietMask(), untaken & ~(1u << 5));
  RecordGenerations(&activity, 1, taken);
  EXPECT_EQ(activity.QuietMask(), untaken);
  EXPECT_EQ(activity.Generations(), 2 * RuleActivity::kQuietAfter + 1);

  activity.Reset();
  EXPECT_EQ(activity.QuietMask(), 0u);
  EXPECT_EQ(activity.Count(3), 0u);
}

TEST(RuleActivity, TheFieldStartsAfreshWithANewRuleOrNewCounting) {
  Combrix field;
  field.SetSize(64, 64);
  ASSERT_TRUE(field.InitCheck());
  field.SetRule(0x001C1920);  // an empty field stays empty: nothing is taken
  field.Generate();
  EXPECT_EQ(field.Activity().Generations(), 0) << "counted while off";
  field.SetCounting(true);
  for (int g = 0; g < RuleActivity::kQuietAfter; g++)
    field.Generate();
  EXPECT_EQ(field.Activity().QuietMask(), RuleActivity::kTransitions);
  field.SetRule(0x001C1921);
  EXPECT_EQ(field.Activity().QuietMask(), 0u);
  field.Generate();
  field.SetCounting(false);
  field.SetCounting(true);
  EXPECT_EQ(field.Activity().Generations(), 0);
}

TEST(RuleActivity, TheLastGenerationIsCountedWhenAskedFromWhereItStarted) {
  const uint32 rule = 0x001C07E0;
  Combrix field;
  field.SetSize(256, 64);
  ASSERT_TRUE(field.InitCheck());
  field.SetRule(rule);
  field.Randomize();
  field.SetCounting(true);
  field.CountLastGeneration();
  EXPECT_EQ(field.Activity().Count(9), 0u) << "counted with no generation yet";
  int32 width = 0, height = 0;
  field.GetSize(&width, &height);
  const size_t words = static_cast<size_t>(width / 32) * static_cast<size_t>(height + 2);
  for (int generation = 0; generation < 3; generation++) {
    std::vector<uint32> before(field.GetBuffer(), field.GetBuffer() + words), after(words);
    uint64 expected[32];
    HexGenerator(rule).Generate(before.data(), after.data(), static_cast<int32>(words), width / 32,
                                expected);
    field.Generate();
    EXPECT_FALSE(field.Activity().CountsKnown());
    // A change by hand since is no part of that generation.
    field.GetBuffer()[words / 2] ^= 0xFFFFu;
    field.CountLastGeneration();
    EXPECT_TRUE(field.Activity().CountsKnown());
    for (int bit = 0; bit < 32; bit++)
      EXPECT_EQ(field.Activity().Count(bit), expected[bit])
          << "generation " << generation << " bit " << bit;
  }
}

}  // namespace
