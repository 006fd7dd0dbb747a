// Time on the monotonic clock, in microseconds.
#include "kernel/OS.h"

#include <cerrno>
#include <ctime>

namespace {

// Far enough ahead to mean "never", near enough to stay clear of overflow.
constexpr bigtime_t kLatest = bigtime_t(1) << 60;

timespec to_timespec(bigtime_t microseconds) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(microseconds / 1000000);
  ts.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
  return ts;
}

// Sleeps to an absolute time; an absolute deadline makes a retry after a
// signal sleep only for what is left.
status_t sleep_until(bigtime_t deadline) {
  timespec ts = to_timespec(deadline);
  int error;
  do {
    error = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
  } while (error == EINTR);
  return error == 0 ? B_OK : B_ERROR;
}

}  // namespace

bigtime_t system_time() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<bigtime_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds) {
  if (microseconds <= 0) return B_OK;
  bigtime_t now = system_time();
  return sleep_until(microseconds >= kLatest - now ? kLatest : now + microseconds);
}

status_t snooze_until(bigtime_t time, int timeBase) {
  if (timeBase != B_SYSTEM_TIMEBASE) return B_BAD_VALUE;
  if (time <= system_time()) return B_OK;
  return sleep_until(time > kLatest ? kLatest : time);
}
