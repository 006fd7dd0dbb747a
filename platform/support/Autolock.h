// Scoped locking of a BLocker or a BLooper.
#pragma once

#include "support/Locker.h"

class BLooper;

class BAutolock {
 public:
  explicit BAutolock(BLocker* locker) : fLocker(locker), fLooper(nullptr) {
    fLocked = fLocker != nullptr && fLocker->Lock();
  }
  explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
  explicit BAutolock(BLooper* looper);  // defined by the Application Kit
  ~BAutolock() { Unlock(); }

  BAutolock(const BAutolock&) = delete;
  BAutolock& operator=(const BAutolock&) = delete;

  bool IsLocked() const { return fLocked; }
  void Unlock();  // releases early; the destructor then does nothing

 private:
  BLocker* fLocker;
  BLooper* fLooper;
  bool fLocked;
};
