// Helpers shared by the Interface Kit tests: the screenless display, a
// log that hooks write to from window threads, views that paint a known
// colour, and safe closing of windows.
#pragma once

#include "app/Message.h"
#include "interface/View.h"
#include "interface/Window.h"
#include "testing/DisplayDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace itest {

// A message code as its four characters, for logs.
inline std::string Code(uint32 what) {
  char s[5] = {static_cast<char>(what >> 24), static_cast<char>(what >> 16),
               static_cast<char>(what >> 8), static_cast<char>(what), 0};
  return s;
}

inline void EnsureHeadless(int32 scale = 1) {
  static const status_t started = DisplayDriver::StartHeadless(scale);
  ASSERT_TRUE(started == B_OK || started == B_ALREADY_RUNNING);
}

// Lines written by hooks on window threads, read by the test thread after
// DisplayDriver::WaitForIdle.
class Log {
 public:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(fMutex);
    fLines.push_back(line);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fLines;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fMutex);
    fLines.clear();
  }
  int Count(const std::string& line) const {
    std::lock_guard<std::mutex> lock(fMutex);
    int n = 0;
    for (const auto& l : fLines)
      n += l == line ? 1 : 0;
    return n;
  }

 private:
  mutable std::mutex fMutex;
  std::vector<std::string> fLines;
};

// Fills its bounds with one colour and counts how often it drew.
class ColorView : public BView {
 public:
  ColorView(BRect frame, const char* name, rgb_color color, uint32 mode = B_FOLLOW_NONE,
            uint32 flags = B_WILL_DRAW)
      : BView(frame, name, mode, flags), fColor(color) {
    SetViewColor(B_TRANSPARENT_COLOR);
  }
  void Draw(BRect) override {
    fDraws++;
    SetHighColor(fColor);
    FillRect(Bounds());
  }
  void SetColor(rgb_color c) { fColor = c; }
  std::atomic<int> fDraws{0};

 private:
  rgb_color fColor;
};

// A test on the screenless display; Idle() waits until the window has
// handled all it was sent.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureHeadless(); }
  void Idle(BWindow* w) { ASSERT_TRUE(DisplayDriver::WaitForIdle(w)); }
};

inline BRect Rect(float l, float t, float r, float b) { return BRect(l, t, r, b); }

// Locks and quits the window; returns once it is gone.
inline void Close(BWindow* window) {
  if (window->Lock()) window->Quit();
}

inline bool Same(rgb_color a, rgb_color b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::string Describe(rgb_color c) {
  return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + ")";
}

// How many pixels of the window rectangle `r` (inclusive) are `color`.
inline int CountPixels(BWindow* w, BRect r, rgb_color color) {
  int n = 0;
  for (float y = r.top; y <= r.bottom; y++) {
    for (float x = r.left; x <= r.right; x++)
      n += Same(DisplayDriver::PixelAt(w, BPoint(x, y)), color) ? 1 : 0;
  }
  return n;
}

inline constexpr rgb_color kRed = {255, 0, 0, 255};
inline constexpr rgb_color kGreen = {0, 255, 0, 255};
inline constexpr rgb_color kBlue = {0, 0, 255, 255};
inline constexpr rgb_color kBlack = {0, 0, 0, 255};
inline constexpr rgb_color kWhite = {255, 255, 255, 255};

}  // namespace itest
