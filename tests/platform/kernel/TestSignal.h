// A one-way signal between test threads, independent of the kernel's own
// semaphores so that tests of those do not lean on themselves.
#pragma once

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

// Polls `condition` until it holds or a generous safety limit passes; for
// states that have no event to wait on (a thread having blocked somewhere).
template <typename Condition>
bool eventually(Condition condition) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
