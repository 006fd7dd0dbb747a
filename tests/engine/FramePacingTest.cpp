#include "engine/FramePacing.h"

#include <gtest/gtest.h>

namespace {

struct PacingCase {
  bigtime_t workSum;  // ten frames of work
  int32 speed;
  bigtime_t sleep;
};

// Worked by hand from the rates: maximum = 60000000 / average,
// floor = min(60, maximum / 2), target = floor + (maximum - floor) * speed / 100,
// sleep = 60000000 / target - average.
const PacingCase kWorked[] = {
    {100000, 0, 990000},     // 100 fps machine at speed 0: one frame per second
    {100000, 50, 9801},      // target 3030 frames per minute
    {100000, 100, 1},        // at the maximum the sleep comes out 0
    {8000000, 0, 821621},    // maximum 75, floor 37
    {30000000, 0, 1000000},  // maximum 20, floor 10: 3 s asked for
    {10000, 0, 999000},      // 1 ms of work, floor 60
    {10000, 100, 1},
};

TEST(FramePacingTest, WorkedExamples) {
  for (const PacingCase& c : kWorked) {
    EXPECT_EQ(PlanSleep(c.workSum, c.speed), c.sleep)
        << "work sum " << c.workSum << " speed " << c.speed;
  }
}

// Sums for which one of the divisors would be zero without a guard: an
// average below 1 us, and a target of 0 frames per minute (maximum 1 or 0
// gives floor 0, and speed below 100 rounds the target down to 0).
const PacingCase kDegenerate[] = {
    {0, 0, 999999},  // average counts as 1 us: 60 fpm floor
    {9, 50, 1},      // target 30000030 fpm: the sleep comes out 0
    {0, 100, 1},
    {-50, 0, 999999},          // a clock step backwards is treated like 0
    {300000010, 0, 1000000},   // average just above 30 s: maximum 1
    {400000000, 99, 1000000},  // maximum 1, floor 0, target 0
    {600000000, 50, 1},        // average exactly 60 s: maximum 1, sleep 0
    {600000010, 0, 1},         // maximum 0: 60 s minus more than 60 s
    {700000000, 100, 1},
    {9000000000000LL, 0, 1},  // absurd averages stay in range
};

TEST(FramePacingTest, DegenerateAveragesStayInRange) {
  for (const PacingCase& c : kDegenerate) {
    EXPECT_EQ(PlanSleep(c.workSum, c.speed), c.sleep)
        << "work sum " << c.workSum << " speed " << c.speed;
  }
}

TEST(FramePacingTest, SpeedOutsideRangeIsClamped) {
  const bigtime_t sums[] = {0, 100000, 8000000, 700000000};
  for (bigtime_t sum : sums) {
    EXPECT_EQ(PlanSleep(sum, -5), PlanSleep(sum, 0)) << sum;
    EXPECT_EQ(PlanSleep(sum, 101), PlanSleep(sum, 100)) << sum;
    EXPECT_EQ(PlanSleep(sum, INT32_MAX), PlanSleep(sum, 100)) << sum;
    EXPECT_EQ(PlanSleep(sum, INT32_MIN), PlanSleep(sum, 0)) << sum;
  }
}

TEST(FramePacingTest, ClampBounds) {
  const struct {
    bigtime_t in, out;
  } cases[] = {
      {INT64_MIN, 1},
      {-1000000, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 2},
      {999999, 999999},
      {1000000, 1000000},
      {1000001, 1000000},
      {INT64_MAX, 1000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampSleep(c.in), c.out) << c.in;
}

// Over a sweep of sums, a faster speed never sleeps longer, and the sleep
// never leaves the clamp range.
TEST(FramePacingTest, SleepFallsWithSpeed) {
  for (bigtime_t sum = 1; sum < 2000000000LL; sum = sum * 3 + 7) {
    bigtime_t previous = kMaxFrameSleep;
    for (int32 speed = 0; speed <= 100; speed++) {
      const bigtime_t sleep = PlanSleep(sum, speed);
      ASSERT_GE(sleep, kMinFrameSleep);
      ASSERT_LE(sleep, kMaxFrameSleep);
      ASSERT_LE(sleep, previous) << "sum " << sum << " speed " << speed;
      previous = sleep;
    }
  }
}

}  // namespace
