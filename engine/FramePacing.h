// The sleep after a running frame: the speed setting interpolates between a
// floor rate and the rate the machine reaches without sleeping. Rates are in
// frames per minute, times in microseconds, all in truncating integer
// arithmetic.
#pragma once

#include "support/SupportDefs.h"

// Bounds of the sleep after one frame.
constexpr bigtime_t kMinFrameSleep = 1;
constexpr bigtime_t kMaxFrameSleep = 1000000;

// Brings a planned sleep into [kMinFrameSleep, kMaxFrameSleep].
bigtime_t ClampSleep(bigtime_t sleep);

// The sleep that follows a frame, from the sum of the last ten work times and
// the speed (0 to 100; values outside are clamped). Average work below 1 µs
// and a target rate of 0 frames per minute (average work above 30 s at
// speeds below 100, or above 60 s at any speed) count as 1, so no divisor is
// ever zero.
bigtime_t PlanSleep(bigtime_t workSum, int32 speed);
