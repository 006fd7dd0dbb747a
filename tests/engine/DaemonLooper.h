// A looper that dispatches as the engine looper does: under the daemon lock.
#pragma once

#include "app/Looper.h"
#include "engine/LifeDaemon.h"

class DaemonLooper : public BLooper {
 public:
  DaemonLooper(LifeDaemon* daemon, const char* name) : BLooper(name), fDaemon(daemon) {}
  void DispatchMessage(BMessage* message, BHandler* handler) override {
    fDaemon->Lock();
    BLooper::DispatchMessage(message, handler);
    fDaemon->Unlock();
  }

 private:
  LifeDaemon* fDaemon;
};
