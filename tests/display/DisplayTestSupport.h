// Helpers for the display and engine tests: the screenless desktop, a
// looper that records the notifications it receives, finding windows by
// title, and the picture read back from a window's framebuffer.
#pragma once

#include "Eventually.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "interface/Screen.h"
#include "interface/Window.h"
#include "kernel/OS.h"
#include "testing/DisplayDriver.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace dtest {

inline void EnsureHeadless() {
  static const status_t started = DisplayDriver::StartHeadless();
  ASSERT_TRUE(started == B_OK || started == B_ALREADY_RUNNING);
}

// Safety net for waits that should end at once.
inline constexpr bigtime_t kDeadline = 20000000;

// A looper that keeps every message it is sent, in order of arrival.
class Recorder : public BLooper {
 public:
  Recorder() : BLooper("recorder") { Run(); }

  void MessageReceived(BMessage* message) override {
    if (message->what == kDrain) return;
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.push_back(*message);
    fChanged.notify_all();
  }

  // Waits until `count` messages with this code have arrived.
  bool WaitFor(uint32 what, int count = 1, bigtime_t deadline = kDeadline) {
    std::unique_lock<std::mutex> lock(fMutex);
    return fChanged.wait_for(lock, std::chrono::microseconds(deadline),
                             [&] { return CountLocked(what) >= count; });
  }
  int Count(uint32 what) {
    std::lock_guard<std::mutex> lock(fMutex);
    return CountLocked(what);
  }
  std::vector<uint32> Codes() {
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<uint32> codes;
    for (const BMessage& m : fMessages)
      codes.push_back(m.what);
    return codes;
  }
  std::vector<BMessage> Messages() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.clear();
  }
  // Waits until everything sent to the recorder so far has been handled.
  void Drain() {
    BMessenger self(this);
    BMessage reply;
    self.SendMessage(kDrain, &reply);
  }
  // Quits the recorder; it deletes itself.
  void Stop() {
    if (Lock()) Quit();
  }

 private:
  static constexpr uint32 kDrain = 'DRAN';

  int CountLocked(uint32 what) const {
    int n = 0;
    for (const BMessage& m : fMessages)
      n += m.what == what ? 1 : 0;
    return n;
  }

  std::mutex fMutex;
  std::condition_variable fChanged;
  std::vector<BMessage> fMessages;
};

// The windows of the process whose title is `title`. Only for moments when
// no window is being deleted: a window found may not go while it is read.
inline std::vector<BWindow*> WindowsTitled(const char* title) {
  std::vector<BWindow*> found;
  AppRegistry& registry = AppRegistry::Default();
  for (int32 i = 0; i < registry.CountWindows(); i++) {
    BWindow* window = registry.WindowAt(i);
    if (window != nullptr && window->Title() != nullptr && std::strcmp(window->Title(), title) == 0)
      found.push_back(window);
  }
  return found;
}

inline BWindow* WindowTitled(const char* title) {
  std::vector<BWindow*> found = WindowsTitled(title);
  return found.size() == 1 ? found[0] : nullptr;
}

inline BWindow* DisplayWindow() { return WindowTitled("life display"); }

// A window's content as 0xRRGGBB pixels.
struct Picture {
  std::vector<uint32> pixels;
  int32 width = 0;
  int32 height = 0;

  uint32 At(int32 x, int32 y) const {
    return pixels[static_cast<size_t>(y * width + x)] & 0xffffff;
  }
  bool operator==(const Picture& other) const {
    if (width != other.width || height != other.height) return false;
    for (size_t i = 0; i < pixels.size(); i++) {
      if ((pixels[i] & 0xffffff) != (other.pixels[i] & 0xffffff)) return false;
    }
    return true;
  }
};

inline Picture ReadPicture(BWindow* window) {
  Picture picture;
  EXPECT_TRUE(DisplayDriver::CopyPixels(window, &picture.pixels, &picture.width, &picture.height));
  return picture;
}

inline uint32 Rgb(rgb_color c) {
  return static_cast<uint32>(c.red) << 16 | static_cast<uint32>(c.green) << 8 | c.blue;
}

// What a palette index looks like on the screen.
inline uint32 PaletteRgb(uint8 index) { return Rgb(BScreen().ColorForIndex(index)); }

}  // namespace dtest
