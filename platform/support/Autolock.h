// Scoped locking of a BLocker or a BLooper.
#pragma once

#include "support/Locker.h"

class CAPABILITY("looper") BLooper;

// The object keeps only what it locked and how to unlock it, so the Support
// Kit does not depend on the Application Kit.
//
// The Application Kit defines the looper constructor, which must set the
// three members, for instance:
//
//   BAutolock::BAutolock(BLooper* looper)
//       : fTarget(looper),
//         fUnlock([](void* l) { static_cast<BLooper*>(l)->Unlock(); }),
//         fLocked(looper != nullptr && looper->Lock()) {}
class SCOPED_CAPABILITY BAutolock {
 public:
  // Clang counts the lock as held for the object's life; IsLocked() tells
  // whether it really was taken (it is not once the lock is closed).
  explicit BAutolock(BLocker* locker) ACQUIRE(locker)
      : fTarget(locker), fUnlock(&UnlockLocker), fLocked(locker != nullptr && locker->Lock()) {}
  explicit BAutolock(BLocker& locker) ACQUIRE(locker) : BAutolock(&locker) {}
  explicit BAutolock(BLooper* looper) ACQUIRE(looper);  // defined by the Application Kit
  ~BAutolock() RELEASE() { Unlock(); }

  BAutolock(const BAutolock&) = delete;
  BAutolock& operator=(const BAutolock&) = delete;

  bool IsLocked() const { return fLocked; }

  // Releases early; the destructor then does nothing.
  void Unlock() RELEASE() {
    if (fLocked) {
      fLocked = false;
      fUnlock(fTarget);
    }
  }

 private:
  static void UnlockLocker(void* locker) NO_THREAD_SAFETY_ANALYSIS {
    static_cast<BLocker*>(locker)->Unlock();
  }

  void* fTarget;
  void (*fUnlock)(void* target);
  bool fLocked;
};
