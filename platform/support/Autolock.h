// Scoped locking of a BLocker or a BLooper.
#pragma once

#include "support/Locker.h"

class BLooper;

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
class BAutolock {
 public:
  explicit BAutolock(BLocker* locker)
      : fTarget(locker), fUnlock(&UnlockLocker), fLocked(locker != nullptr && locker->Lock()) {}
  explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
  explicit BAutolock(BLooper* looper);  // defined by the Application Kit
  ~BAutolock() { Unlock(); }

  BAutolock(const BAutolock&) = delete;
  BAutolock& operator=(const BAutolock&) = delete;

  bool IsLocked() const { return fLocked; }

  // Releases early; the destructor then does nothing.
  void Unlock() {
    if (fLocked) {
      fLocked = false;
      fUnlock(fTarget);
    }
  }

 private:
  static void UnlockLocker(void* locker) { static_cast<BLocker*>(locker)->Unlock(); }

  void* fTarget;
  void (*fUnlock)(void* target);
  bool fLocked;
};
