/*
 * Sends copies of one message at intervals from a thread of its own. The constructors all lead to
 * Start(), which checks the arguments, sets the schedule and launches Loop(). Afterwards fMutex
 * guards the schedule: the setters change it and wake the loop through fWake, and the destructor
 * sets fStop and joins the thread.
 */
#include "app/MessageRunner.h"

#include "kernel/OS.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// `delta` after `base`, held at the end of the clock's range: an interval
// may be as long as the caller likes without the sum overflowing.
bigtime_t Later(bigtime_t base, bigtime_t delta) {
  constexpr bigtime_t kEnd = std::numeric_limits<bigtime_t>::max();
  // Subtracting first avoids the overflow, for a base that is not negative: 50 after a base 10
  // short of the end gives the end.
  return delta > kEnd - base ? kEnd : base + delta;
}

// The longest single wait; a later time is reached by waiting again.
constexpr bigtime_t kLongestWait = bigtime_t(1) << 40;  // about 13 days

}  // namespace

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count)
    : BMessageRunner(target, message, interval, count, BMessenger()) {}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count)
    : BMessageRunner(target, &message, interval, count, BMessenger()) {}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : BMessageRunner(target, &message, interval, count, replyTo) {}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fInitStatus(B_NO_INIT), fInterval(0), fNextTime(0), fCount(0), fEnded(true), fStop(false) {
  Start(target, message, interval, count, replyTo);
}

BMessageRunner::~BMessageRunner() {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fStop = true;
  }
  fWake.notify_all();
  // The lock is released by now, which Loop() needs to see fStop and return. There is no thread to
  // join if Start() refused.
  if (fThread.joinable()) fThread.join();
}

void BMessageRunner::Start(BMessenger target, const BMessage* message, bigtime_t interval,
                           int32 count, BMessenger replyTo) {
  if (message == nullptr || interval <= 0 || count == 0 || !target.IsValid()) {
    fInitStatus = B_BAD_VALUE;
    return;
  }
  fTarget = target;
  fReplyTo = replyTo;
  fMessage = *message;
  fInterval = interval;
  fCount = count;
  fNextTime = Later(system_time(), interval);
  fEnded = false;
  fInitStatus = B_OK;
  // Started last: the fields above are written without the lock, which is sound only while no
  // second thread exists.
  fThread = std::thread(&BMessageRunner::Loop, this);
}

void BMessageRunner::Loop() {
  std::unique_lock<std::mutex> lock(fMutex);
  while (!fStop && !fEnded) {
    bigtime_t now = system_time();
    if (now < fNextTime) {
      // Any wake-up, early or not, goes back to the top, where the stop flag and a changed
      // schedule are looked at afresh.
      fWake.wait_for(lock, std::chrono::microseconds(std::min(fNextTime - now, kLongestWait)));
      continue;
    }
    // Counted before the send, so that once GetInfo() reports the end no
    // further message can follow.
    if (fCount > 0 && --fCount == 0) fEnded = true;
    // Steps from the planned time, so small delays don't add up. With an interval of 100 and a
    // plan of 1000, running at 1030 gives 1100; running at 1250 gives 1350 by the next line.
    fNextTime = Later(fNextTime, fInterval);
    if (fNextTime <= now) fNextTime = Later(now, fInterval);  // fell behind: no burst to catch up
    BMessage copy(fMessage);
    BMessenger target = fTarget;
    BMessenger replyTo = fReplyTo;
    // The send runs unlocked, on copies, so other threads can use the runner meanwhile.
    lock.unlock();
    status_t status = target.SendMessage(&copy, replyTo, 0);
    lock.lock();
    if (status == B_BAD_PORT_ID || status == B_BAD_HANDLER) fEnded = true;  // the target is gone
  }
}

status_t BMessageRunner::InitCheck() const { return fInitStatus; }

status_t BMessageRunner::SetInterval(bigtime_t interval) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fEnded || interval <= 0) return B_BAD_VALUE;
  fInterval = interval;
  // The wake-up below matters when the interval shrinks: the loop may be sleeping towards the old,
  // later time.
  fNextTime = Later(system_time(), interval);
  fWake.notify_all();
  return B_OK;
}

status_t BMessageRunner::SetCount(int32 count) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fEnded || count == 0) return B_BAD_VALUE;
  fCount = count;
  fNextTime = Later(system_time(), fInterval);
  fWake.notify_all();
  return B_OK;
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fEnded) return B_BAD_VALUE;
  if (interval != nullptr) *interval = fInterval;
  if (count != nullptr) *count = fCount;
  return B_OK;
}
