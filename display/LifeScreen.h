// The surface the simulation daemon draws on. The engine knows the display
// only through this interface; every call arrives with the daemon lock held,
// so no implementation may wait for that lock, directly or through another
// thread.
#pragma once

#include "core/PixelMap.h"
#include "support/ThreadSafety.h"

// For clang the screen is itself the lock of its buffer.
class CAPABILITY("screen buffer") LifeScreen {
 public:
  virtual ~LifeScreen() {}

  // Brings what the user sees up to date with the buffer before returning.
  // Called once per frame, whether or not LockBuffer succeeded, and after
  // an edit painted between frames (on the engine looper's thread).
  virtual void SyncScreen() = 0;
  // True only when the screen can be used.
  virtual bool InitCheck() = 0;
  virtual void Show() = 0;
  // Never called by the engine.
  virtual void Hide() = 0;
  // True with the buffer locked for writing until UnlockBuffer; false,
  // holding nothing, when the caller must not render.
  virtual bool LockBuffer() TRY_ACQUIRE(true) = 0;
  // Called only after LockBuffer returned true, on the same thread.
  virtual void UnlockBuffer() RELEASE() = 0;
  // The writable buffer, valid between LockBuffer and UnlockBuffer: 8 bits
  // per pixel, rows starting on 32-bit boundaries.
  virtual PixelMap GetBufferInfo() = 0;
  // The buffer's columns at the left that the user does not see.
  virtual int32 HiddenColumns() const { return 0; }
};
