// Mouse buttons on a real desktop: each button pressed through SDL's own
// queue reaches the view as that button, and is held while the mouse moves.
// (The driver's release through SDL lets go of the primary button only, so
// the buttons are checked bit by bit.)
#include "InterfaceTestSupport.h"
#include "SdlTestSupport.h"

#include "interface/Display.h"
#include "support/Autolock.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

using namespace itest;

namespace {

// Logs "down" and "moved" when the message carries `fWatched` among its
// buttons, "up" on every release.
class ButtonView : public BView {
 public:
  explicit ButtonView(Log* log)
      : BView(BRect(0, 0, 99, 99), "buttons", B_FOLLOW_NONE, B_WILL_DRAW), fLog(log) {}
  void MouseDown(BPoint) override {
    if (Holds()) fLog->Add("down");
    SetMouseEventMask(B_POINTER_EVENTS);
  }
  void MouseMoved(BPoint, uint32, const BMessage*) override {
    if (Holds()) fLog->Add("moved");
  }
  void MouseUp(BPoint) override { fLog->Add("up"); }
  std::atomic<uint32> fWatched{0};

 private:
  bool Holds() {
    int32 buttons = 0;
    Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    return (static_cast<uint32>(buttons) & fWatched.load()) != 0;
  }
  Log* fLog;
};

TEST(SdlButtons, EachButtonArrivesAsItselfAndStaysHeldWhileTheMouseMoves) {
  if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
  ASSERT_FALSE(display_is_headless());
  Log log;
  auto* w = new BWindow(BRect(100, 100, 199, 199), "buttons", B_TITLED_WINDOW, 0);
  auto* view = new ButtonView(&log);
  w->AddChild(view);
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  for (uint32 button :
       {B_SECONDARY_MOUSE_BUTTON, B_TERTIARY_MOUSE_BUTTON, B_PRIMARY_MOUSE_BUTTON}) {
    SCOPED_TRACE("button " + std::to_string(button));
    view->fWatched = button;
    log.Clear();
    DisplayDriver::MouseDown(w, BPoint(20, 20), button);
    DisplayDriver::MouseMoved(w, BPoint(30, 30), button);
    DisplayDriver::MouseUp(w, BPoint(30, 30));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    EXPECT_EQ(log.Count("down"), 1);
    EXPECT_GE(log.Count("moved"), 1);
    EXPECT_GE(log.Count("up"), 1);
  }
  Close(w);
}

}  // namespace
