// A window that keeps a copy of every message it receives, for tests of
// the controls that target it.
#pragma once

#include "InterfaceTestSupport.h"

#include "app/Message.h"
#include "interface/Window.h"

#include <mutex>
#include <vector>

namespace itest {

class RecordingWindow : public BWindow {
 public:
  explicit RecordingWindow(BRect frame, const char* title = "controls")
      : BWindow(frame, title, B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS) {}

  void MessageReceived(BMessage* message) override {
    if ((message->what >> 24) == '_') {  // the platform's own codes are not ours to record
      BWindow::MessageReceived(message);
      return;
    }
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.push_back(*message);
  }

  // The messages received since the last call.
  std::vector<BMessage> Take() {
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<BMessage> taken;
    taken.swap(fMessages);
    return taken;
  }

 private:
  std::mutex fMutex;
  std::vector<BMessage> fMessages;
};

// Opens a window at a fixed place holding `views` and waits until it shows.
inline RecordingWindow* OpenWith(BRect frame, std::initializer_list<BView*> views) {
  auto* w = new RecordingWindow(frame);
  for (BView* v : views)
    w->AddChild(v);
  w->Show();
  EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
  return w;
}

inline int32 Int32Field(const BMessage& m, const char* name, int32 missing = -99999) {
  int32 v = missing;
  m.FindInt32(name, &v);
  return v;
}

inline int Brightness(rgb_color c) { return c.red + c.green + c.blue; }

// Columns of a window rectangle that hold at least one pixel darker than
// `threshold` (a brightness, 0 to 765).
inline std::vector<float> InkColumns(BWindow* w, BRect r, int threshold = 300) {
  std::vector<float> columns;
  for (float x = r.left; x <= r.right; x++) {
    for (float y = r.top; y <= r.bottom; y++) {
      if (Brightness(DisplayDriver::PixelAt(w, BPoint(x, y))) < threshold) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

}  // namespace itest
