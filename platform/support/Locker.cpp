/*
 * Builds a recursive lock out of a mutex and a condition variable. fMutex is held only for the
 * short time the state is read or changed; the lock itself is the pair fOwner and fCount, with
 * fOwner at -1 and fCount at 0 while it is free. Contending threads sleep on fCondition until the
 * last Unlock() frees the lock or Close() ends it for good.
 */
#include "support/Locker.h"

#include "kernel/OS.h"

#include <chrono>
#include <cinttypes>

BLocker::BLocker() : BLocker("some BLocker", true) {}

BLocker::BLocker(const char* name) : BLocker(name, true) {}

BLocker::BLocker(bool benaphoreStyle) : BLocker("some BLocker", benaphoreStyle) {}

// Both styles behave the same here; the flag only exists for the callers.
BLocker::BLocker(const char* name, bool /*benaphoreStyle*/)
    : fName(name != nullptr ? name : ""), fOwner(-1), fCount(0), fWaiting(0), fClosed(false) {}

BLocker::~BLocker() = default;

status_t BLocker::InitCheck() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fClosed ? status_t(B_BAD_SEM_ID) : status_t(B_OK);
}

bool BLocker::Lock() NO_THREAD_SAFETY_ANALYSIS {
  return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout) NO_THREAD_SAFETY_ANALYSIS {
  const thread_id self = find_thread(nullptr);
  std::unique_lock<std::mutex> guard(fMutex);
  if (fClosed) return B_BAD_SEM_ID;
  // Nested take by the holder: after two Lock() calls fCount is 2, so it takes two Unlock() calls
  // to free the lock.
  if (fOwner == self) {
    fCount++;
    return B_OK;
  }
  if (fOwner >= 0) {
    if (timeout <= 0) return B_WOULD_BLOCK;
    // Waking is no promise: another thread may have taken the lock first, so the condition is
    // tested again under fMutex before going on.
    auto ready = [this] { return fClosed || fOwner < 0; };
    fWaiting++;
    bool free;
    // Beyond about 140 years a timeout means "forever"; it also keeps the
    // clock arithmetic from overflowing.
    if (timeout >= (bigtime_t(1) << 52)) {
      fCondition.wait(guard, ready);
      free = true;
    } else {
      free = fCondition.wait_for(guard, std::chrono::microseconds(timeout), ready);
    }
    fWaiting--;
    if (fClosed) return B_BAD_SEM_ID;
    if (!free) return B_TIMED_OUT;
  }
  fOwner = self;
  fCount = 1;
  return B_OK;
}

void BLocker::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  const thread_id self = find_thread(nullptr);
  std::lock_guard<std::mutex> guard(fMutex);
  if (fOwner != self || fCount <= 0) return;  // not ours to release
  if (--fCount == 0) {
    fOwner = -1;
    fCondition.notify_one();
  }
}

thread_id BLocker::LockingThread() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fOwner >= 0 ? fOwner : B_ERROR;
}

bool BLocker::IsLocked() const {
  const thread_id self = find_thread(nullptr);
  std::lock_guard<std::mutex> guard(fMutex);
  return fOwner == self;
}

int32 BLocker::CountLocks() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount;
}

int32 BLocker::CountLockRequests() const {
  std::lock_guard<std::mutex> guard(fMutex);
  // The holder counts once however deep it is nested: held three deep with two threads waiting
  // gives 3.
  return fWaiting + (fOwner >= 0 ? 1 : 0);
}

const char* BLocker::Name() const { return fName.c_str(); }

void BLocker::NotHeld() const {
  const thread_id self = find_thread(nullptr);
  // LockingThread() locks fMutex itself, and std::mutex is not recursive, so this must run without
  // it held.
  const thread_id holder = LockingThread();
  if (holder < 0)
    contract_broken("the lock \"%s\" is not held by thread %" PRId32 "; nobody holds it", Name(),
                    self);
  contract_broken("the lock \"%s\" is not held by thread %" PRId32 "; thread %" PRId32 " holds it",
                  Name(), self, holder);
}

void BLocker::Close() {
  std::lock_guard<std::mutex> guard(fMutex);
  fClosed = true;
  fCondition.notify_all();
}

bool BLocker::IsClosed() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fClosed;
}
