// The population series against a count of the field made cell by cell,
// generation by generation, with gaps while recording is off, the oldest
// generations dropped beyond the capacity, and the marks of changes.
#include "core/Combrix.h"
#include "core/PopulationHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int64 NaiveCount(const Combrix& field) {
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  const uint32* buffer = field.GetBuffer();
  int64 live = 0;
  for (int32 r = 0; r < height; r++)
    for (int32 c = 0; c < width; c++)
      live += (buffer[(r + 1) * (width / 32) + c / 32] >> (31 - c % 32)) & 1;
  return live;
}

TEST(PopulationHistory, EachGenerationsCountIsTheFieldsLiveCells) {
  Combrix field;
  field.SetSize(64, 64);
  field.Randomize();
  PopulationHistory history;
  history.Generated(field);  // not recording: counted as a generation only
  history.SetRecording(true);
  std::vector<int64> want;
  for (int g = 0; g < 30; g++) {
    field.Generate();
    history.Generated(field);
    want.push_back(NaiveCount(field));
  }
  int64 first = 0;
  std::vector<int64> counts;
  history.CountsSince(0, &first, &counts);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(counts, want);
  EXPECT_EQ(history.Generation(), 31);
  // Only what came after a generation.
  history.CountsSince(25, &first, &counts);
  EXPECT_EQ(first, 26);
  EXPECT_EQ(counts, std::vector<int64>(want.begin() + 24, want.end()));
}

TEST(PopulationHistory, GapsOldGenerationsAndMarks) {
  Combrix field;
  field.SetSize(32, 32);
  PopulationHistory history;
  history.SetRecording(true);
  history.Generated(field);  // generation 1
  history.SetRecording(false);
  history.Generated(field);
  history.MarkChange(PopulationHistory::kRandomized);  // shows at generation 3
  history.SetRecording(true);
  history.Generated(field);
  int64 first = 0;
  std::vector<int64> counts;
  history.CountsSince(0, &first, &counts);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(counts, (std::vector<int64>{0, -1, 0}));
  ASSERT_EQ(history.Marks().size(), 1u);
  EXPECT_EQ(history.Marks().front().generation, 3);
  EXPECT_EQ(history.Marks().front().kind, PopulationHistory::kRandomized);

  for (int64 g = 0; g < PopulationHistory::kCapacity; g++)
    history.Generated(field);
  history.CountsSince(0, &first, &counts);
  EXPECT_EQ(static_cast<int64>(counts.size()), PopulationHistory::kCapacity);
  EXPECT_EQ(first, history.Generation() - PopulationHistory::kCapacity + 1);
  EXPECT_TRUE(history.Marks().empty()) << "a mark goes with its generation";
}

}  // namespace
