/*
 * Plans the pause after a frame by turning a target rate into a frame period and taking off the
 * average work.
 */
#include "engine/FramePacing.h"

#include <algorithm>

namespace {
constexpr bigtime_t kMinute = 60000000;
constexpr bigtime_t kFloorRate = 60;  // one frame per second
}  // namespace

bigtime_t ClampSleep(bigtime_t sleep) {
  if (sleep < kMinFrameSleep) return kMinFrameSleep;
  if (sleep > kMaxFrameSleep) return kMaxFrameSleep;
  return sleep;
}

bigtime_t PlanSleep(bigtime_t workSum, int32 speed) {
  const bigtime_t clampedSpeed = std::clamp<int32>(speed, 0, 100);
  const bigtime_t average = std::max<bigtime_t>(workSum / 10, 1);
  const bigtime_t maximum = kMinute / average;
  const bigtime_t floor = std::min(kFloorRate, maximum / 2);
  // With workSum 100000 and speed 50, average is 10000, maximum 6000, floor 60 and target 3030,
  // giving a sleep of 9801.
  const bigtime_t target = std::max<bigtime_t>(floor + (maximum - floor) * clampedSpeed / 100, 1);
  return ClampSleep(kMinute / target - average);
}
