// Recording that starts again after a very long stretch without it (the
// Population window closed while the field ran for hours): the gap is kept
// as the last kCapacity generations of it, as before, without first being
// filled in from its start, which took memory in proportion to its length.
// Alone in its process, so that the peak memory it reads is its own.
#include "core/Combrix.h"
#include "core/PopulationHistory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <vector>

namespace {

int64 PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(PopulationLongGap, TheGapCostsNoMoreThanWhatIsKept) {
  Combrix field;
  field.SetSize(64, 64);
  field.Randomize();
  PopulationHistory history;
  history.SetRecording(true);
  history.Generated(field);
  history.SetRecording(false);
  // Forty million generations unrecorded: 320 MB of gap were it filled in.
  constexpr int64 kGap = 40000000;
  for (int64 g = 0; g < kGap; g++)
    history.Generated(field);
  const int64 before = PeakKiB();
  history.SetRecording(true);
  history.Generated(field);
  EXPECT_LT(PeakKiB() - before, 64 * 1024) << "KiB more at the peak";

  int64 first = 0;
  std::vector<int64> counts;
  history.CountsSince(0, &first, &counts);
  ASSERT_EQ(counts.size(), static_cast<size_t>(PopulationHistory::kCapacity));
  EXPECT_EQ(first, history.Generation() - PopulationHistory::kCapacity + 1);
  EXPECT_EQ(counts.back(), field.CountLive());
  EXPECT_EQ(counts.front(), -1);
}

}  // namespace
