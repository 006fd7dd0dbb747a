// The looper form of BAutolock, which needs the Application Kit.
#include "support/Autolock.h"

#include "app/Looper.h"

BAutolock::BAutolock(BLooper* looper) NO_THREAD_SAFETY_ANALYSIS
    : fTarget(looper),
      fUnlock([](void* target)
                  NO_THREAD_SAFETY_ANALYSIS { static_cast<BLooper*>(target)->Unlock(); }),
      fLocked(looper != nullptr && looper->Lock()) {}
