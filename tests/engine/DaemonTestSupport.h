// Helpers for driving a live daemon from a test.
#pragma once

#include "Eventually.h"
#include "FrameLog.h"
#include "engine/LifeDaemon.h"
#include "kernel/OS.h"

#include <functional>

// The frame loop is waiting in its step-mode check.
inline bool BlockedOnStep(const LifeDaemon& daemon) {
  int32 count = 0;
  return get_sem_count(daemon.StepSemaphore(), &count) == B_OK && count < 0;
}

// Someone holds the daemon lock and the frame loop is waiting for it.
inline bool WaitingForLock(const LifeDaemon& daemon) { return daemon.CountLockRequests() >= 2; }

// Stops the daemon as the engine looper does, holding the daemon lock, and
// returns the frame loop's exit status.
inline status_t StopAsLooper(LifeDaemon* daemon, FrameLog* log) {
  if (log != nullptr) log->HoldAfter(-1);
  status_t status = 12345;
  if (!daemon->Lock()) return status;
  daemon->Stop(&status);
  daemon->Unlock();
  return status;
}

// Lets a held daemon go when a test leaves early, so that stopping it in a
// destructor cannot hang. Declare it after the daemon.
struct ReleaseHoldOnExit {
  FrameLog* log;
  ~ReleaseHoldOnExit() { log->HoldAfter(-1); }
};

inline void Attach(LifeDaemon* daemon, Combrix* field, Renderer* renderer, LifeScreen* screen) {
  daemon->Lock();
  daemon->SetField(field);
  daemon->SetRenderer(renderer);
  daemon->SetScreen(screen);
  daemon->Unlock();
}
