// A recursive, named lock.
#pragma once

#include "support/Checks.h"
#include "support/SupportDefs.h"
#include "support/ThreadSafety.h"

#include <condition_variable>
#include <mutex>
#include <string>

class CAPABILITY("mutex") BLocker {
 public:
  BLocker();
  explicit BLocker(const char* name);
  BLocker(const char* name, bool benaphoreStyle);
  explicit BLocker(bool benaphoreStyle);
  ~BLocker();

  BLocker(const BLocker&) = delete;
  BLocker& operator=(const BLocker&) = delete;

  status_t InitCheck() const;  // B_OK, or B_BAD_SEM_ID once closed

  // Waits for the lock; true when it was taken (also again by its holder).
  bool Lock() TRY_ACQUIRE(true);
  // B_OK; B_WOULD_BLOCK when the lock is held elsewhere and the timeout is 0
  // or less; B_TIMED_OUT; B_BAD_SEM_ID once the lock is closed.
  status_t LockWithTimeout(bigtime_t timeout) TRY_ACQUIRE(B_OK);
  void Unlock() RELEASE();  // ignored unless the calling thread holds the lock

  thread_id LockingThread() const;
  bool IsLocked() const;  // held by the calling thread
  // In checked builds, stops the program unless the calling thread holds
  // the lock; tells clang that it does. Nothing in release builds.
  void AssertLocked() const ASSERT_CAPABILITY(this) {
    if constexpr (kContractChecks) {
      if (!IsLocked()) NotHeld();
    }
  }
  int32 CountLocks() const;
  int32 CountLockRequests() const;
  const char* Name() const;

  // Closes the lock for good: every waiting and every later Lock() fails (a
  // holder's too), while the object's storage stays valid. A holder may still
  // Unlock().
  void Close();
  bool IsClosed() const;

 private:
  [[noreturn]] void NotHeld() const;

  std::string fName;
  mutable std::mutex fMutex;
  std::condition_variable fCondition;
  thread_id fOwner;
  int32 fCount;
  int32 fWaiting;
  bool fClosed;
};
