// Polls a condition that no event reports (a thread having blocked
// somewhere, a window having handled its input) until it holds or a
// generous safety limit passes. Built on the standard library alone, so
// that it can test the kernel kit too.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

template <typename Condition>
bool eventually(Condition condition, int64_t limitMicroseconds = 20000000) {
  const auto limit =
      std::chrono::steady_clock::now() + std::chrono::microseconds(limitMicroseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}
