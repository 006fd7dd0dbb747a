// A one-way signal between test threads, independent of the kernel's own
// semaphores so that tests of those do not lean on themselves.
#pragma once

#include "Eventually.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TestSignal {
 public:
  void Raise() {
    std::lock_guard<std::mutex> guard(fLock);
    fRaised = true;
    fChanged.notify_all();
  }

  // True when raised within `timeout`. Long timeouts are safety nets only;
  // short ones check that something does NOT happen.
  bool WaitFor(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> guard(fLock);
    return fChanged.wait_for(guard, timeout, [this] { return fRaised; });
  }

  bool IsRaised() {
    std::lock_guard<std::mutex> guard(fLock);
    return fRaised;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  bool fRaised = false;
};
