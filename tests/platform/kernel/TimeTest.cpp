/*
 * Checks system_time(), snooze() and snooze_until() against the POSIX monotonic clock. The sleeps
 * are checked for a lower bound only, since a busy machine may wake a thread late. The last test
 * keeps sending signals to a sleeping thread to see that it still sleeps its full time.
 */
#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <thread>

#include <pthread.h>

namespace {

bigtime_t monotonic_now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The seconds are cast first so that the product is worked out in bigtime_t. Nanoseconds round
  // down: 2 s and 1999 ns give 2000001.
  return static_cast<bigtime_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

TEST(Time, SystemTimeIsTheMonotonicClockInMicroseconds) {
  bigtime_t before = monotonic_now();
  bigtime_t now = system_time();
  bigtime_t after = monotonic_now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  bigtime_t previous = system_time();
  for (int i = 0; i < 1000; i++) {
    bigtime_t t = system_time();
    ASSERT_GE(t, previous);
    previous = t;
  }
}

TEST(Time, SnoozeSleepsAtLeastTheTimeAsked) {
  for (bigtime_t asked : {bigtime_t(1), bigtime_t(500), bigtime_t(5000)}) {
    bigtime_t start = system_time();
    EXPECT_EQ(snooze(asked), B_OK);
    EXPECT_GE(system_time() - start, asked);
  }
  EXPECT_EQ(snooze(0), B_OK);
  EXPECT_EQ(snooze(-5), B_OK);
}

TEST(Time, SnoozeUntil) {
  bigtime_t target = system_time() + 3000;
  EXPECT_EQ(snooze_until(target, B_SYSTEM_TIMEBASE), B_OK);
  EXPECT_GE(system_time(), target);
  EXPECT_EQ(snooze_until(0, B_SYSTEM_TIMEBASE), B_OK);
  EXPECT_EQ(snooze_until(system_time() - 1000000, B_SYSTEM_TIMEBASE), B_OK);
  EXPECT_EQ(snooze_until(system_time() + 1000, 7), B_BAD_VALUE);
}

void ignore_signal(int) {}

TEST(Time, SnoozeSleepsOnThroughSignals) {
  struct sigaction action {};
  struct sigaction saved {};
  action.sa_handler = ignore_signal;  // no SA_RESTART: the sleep sees EINTR
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0);

  constexpr bigtime_t kSleep = 60000;
  std::atomic<bool> done{false};
  bigtime_t slept = 0;
  status_t result = B_ERROR;
  std::thread sleeper([&] {
    bigtime_t start = system_time();
    result = snooze(kSleep);
    slept = system_time() - start;
    done = true;
  });
  pthread_t handle = sleeper.native_handle();
  // One signal about every 2 ms makes some thirty interruptions in the 60 ms sleep. The handle
  // stays valid even when the thread has ended, because the join comes after the loop.
  while (!done) {
    pthread_kill(handle, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  sleeper.join();
  // Put back only after the join: by default SIGUSR1 ends the process.
  sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_EQ(result, B_OK);
  EXPECT_GE(slept, kSleep);
}

}  // namespace
