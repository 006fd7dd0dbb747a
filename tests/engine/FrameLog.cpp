/*
 * Keeps the frame record under one mutex and lets a test pace the frame loop: Sync closes a frame,
 * wakes waiting tests and blocks the caller until HoldAfter lets it go.
 */
#include "FrameLog.h"

#include <chrono>

namespace {
constexpr auto kSafetyTimeout = std::chrono::seconds(20);
}

void FrameLog::Add(char event) {
  std::lock_guard<std::mutex> guard(fLock);
  // Events past the kept frames are dropped, though counting goes on.
  if (fFrames.size() < kKeptFrames) fCurrent += event;
}

void FrameLog::Sync() {
  std::unique_lock<std::mutex> guard(fLock);
  if (fFrames.size() < kKeptFrames) fFrames.push_back(fCurrent + 'S');
  fCurrent.clear();
  fCount++;
  fChanged.notify_all();
  // The frame is already counted here: with a hold of 2, the second frame blocks while
  // WaitForFrames(2) returns.
  fChanged.wait(guard, [this] { return fHold < 0 || fCount < fHold; });
}

int32 FrameLog::Frames() const {
  std::lock_guard<std::mutex> guard(fLock);
  return fCount;
}

std::string FrameLog::Frame(int32 index) const {
  std::lock_guard<std::mutex> guard(fLock);
  if (index < 0 || static_cast<size_t>(index) >= fFrames.size()) return "";
  return fFrames[index];
}

bool FrameLog::WaitForFrames(int32 count) const {
  std::unique_lock<std::mutex> guard(fLock);
  return fChanged.wait_for(guard, kSafetyTimeout, [&] { return fCount >= count; });
}

void FrameLog::HoldAfter(int32 count) {
  std::lock_guard<std::mutex> guard(fLock);
  fHold = count < 0 ? -1 : count;
  fChanged.notify_all();
}
