// The looper form of BAutolock, which needs the Application Kit.
#include "support/Autolock.h"

#include "app/Looper.h"

BAutolock::BAutolock(BLooper* looper)
    : fTarget(looper),
      fUnlock([](void* target) { static_cast<BLooper*>(target)->Unlock(); }),
      fLocked(looper != nullptr && looper->Lock()) {}
