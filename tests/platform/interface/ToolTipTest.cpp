// Tooltips: a view's tip shows in a window of its own once the pointer has
// rested over the view, and goes when the pointer moves off it, presses or
// types.
#include "Eventually.h"
#include "InterfaceTestSupport.h"

#include "interface/private/ToolTipTracker.h"
#include "kernel/OS.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <string>

using namespace itest;

namespace {

// Its left half and its right half have tips of their own.
class HalvesView : public ColorView {
 public:
  HalvesView(BRect frame) : ColorView(frame, "halves", kBlue) {}
  bool GetToolTipAt(BPoint where, BString* text) override {
    text->SetTo(where.x < Bounds().Width() / 2 ? "left half" : "right half");
    return true;
  }
};

class ToolTipTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fWindow = new BWindow(BRect(100, 100, 499, 249), "tips", B_TITLED_WINDOW, 0);
    auto* tipped = new ColorView(Rect(0, 0, 99, 99), "tipped", kRed);
    tipped->SetToolTip("Alpha");
    auto* outer = new ColorView(Rect(200, 0, 299, 99), "outer", kGreen);
    outer->SetToolTip("Outer");
    outer->AddChild(new ColorView(Rect(20, 20, 59, 59), "inner", kWhite));
    auto* plain = new ColorView(Rect(300, 0, 399, 99), "plain", kBlack);
    fWindow->AddChild(tipped);
    fWindow->AddChild(new HalvesView(Rect(100, 0, 199, 99)));
    fWindow->AddChild(outer);
    fWindow->AddChild(plain);
    fWindow->Show();
    Idle(fWindow);
  }
  void TearDown() override { Close(fWindow); }

  void Move(BPoint where) {
    DisplayDriver::MouseMoved(fWindow, where);
    Idle(fWindow);
  }
  // Rests at `where` until the tip shows; its text, or "" when it never did.
  std::string RestFor(BPoint where) {
    Move(where);
    std::string text;
    if (!eventually([&] { return DisplayDriver::ToolTip(fWindow, &text) != nullptr; }, 5000000))
      return "";
    return text;
  }
  bool Shown() { return DisplayDriver::ToolTip(fWindow) != nullptr; }

  BWindow* fWindow = nullptr;
};

TEST_F(ToolTipTest, TheTipShowsOnlyAfterTheRestBelowThePointerInAWindowOfItsOwn) {
  const BPoint where(40, 50);
  const bigtime_t start = system_time();
  Move(where);
  // Checked only while the rest cannot be over, however slow the machine.
  if (system_time() - start < ToolTipTracker::kDelay / 2) {
    EXPECT_FALSE(Shown());
  }
  std::string text;
  BWindow* tip = nullptr;
  ASSERT_TRUE(
      eventually([&] { return (tip = DisplayDriver::ToolTip(fWindow, &text)) != nullptr; }));
  EXPECT_GE(system_time() - start, ToolTipTracker::kDelay - 10000);
  EXPECT_EQ(text, "Alpha");
  ASSERT_NE(tip, fWindow);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(tip));
  EXPECT_TRUE(DisplayDriver::IsOnScreen(tip));
  ASSERT_TRUE(tip->Lock());
  const BRect frame = tip->Frame();
  tip->Unlock();
  const BPoint pointer = BPoint(100, 100) + where;
  EXPECT_EQ(frame.left, pointer.x);
  EXPECT_GT(frame.top, pointer.y) << "the tip covers the pointer";
  // The frame, the tooltip colour inside it, and some text in that.
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(tip, BPoint(0, 0)), ui_color(B_CONTROL_BORDER_COLOR)));
  EXPECT_TRUE(
      Same(DisplayDriver::PixelAt(tip, BPoint(2, 1)), ui_color(B_TOOLTIP_BACKGROUND_COLOR)));
  EXPECT_GT(CountPixels(tip, frame.OffsetToCopy(0, 0), kBlack), 10) << "no text in the tip";
  // The window that asked keeps the keyboard.
  EXPECT_TRUE(fWindow->IsActive());
}

TEST_F(ToolTipTest, MovingOffTheTipHidesIt) {
  struct Case {
    BPoint rest;
    const char* text;
    BPoint away;  // where the tip no longer applies
  };
  const Case cases[] = {
      {BPoint(40, 50), "Alpha", BPoint(340, 50)},       // onto a view without one
      {BPoint(40, 50), "Alpha", BPoint(40, 130)},       // onto the window itself
      {BPoint(110, 50), "left half", BPoint(190, 50)},  // where the view's tip differs
      {BPoint(230, 30), "Outer", BPoint(40, 50)},       // a child shows its parent's
      {BPoint(190, 50), "right half", BPoint(110, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RestFor(c.rest), c.text);
    const BWindow* tip = DisplayDriver::ToolTip(fWindow);
    ASSERT_NE(tip, nullptr);
    const BMessenger tipWindow(tip);
    Move(c.away);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(eventually([&] { return !tipWindow.IsValid(); })) << "its window stayed";
  }
  // Moving within the same tip keeps it.
  EXPECT_EQ(RestFor(BPoint(40, 50)), "Alpha");
  Move(BPoint(60, 70));
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, APressAWheelOrAKeyHidesTheTip) {
  for (int step = 0; step < 3; step++) {
    SCOPED_TRACE(step);
    // A move first: after a press or a key the tip waits for one.
    Move(BPoint(20, 20 + step));
    EXPECT_EQ(RestFor(BPoint(40, 50 + step)), "Alpha");
    if (step == 0) DisplayDriver::Click(fWindow, BPoint(40, 50 + step));
    if (step == 1) DisplayDriver::Wheel(fWindow, 0, 1);
    if (step == 2) DisplayDriver::KeyDown(fWindow, "x");
    ASSERT_TRUE(DisplayDriver::WaitForIdle(fWindow));
    EXPECT_FALSE(Shown());
  }
}

TEST_F(ToolTipTest, HidingTheWindowOrTakingTheViewAwayHidesTheTip) {
  EXPECT_EQ(RestFor(BPoint(40, 50)), "Alpha");
  ASSERT_TRUE(fWindow->Lock());
  fWindow->Hide();
  fWindow->Unlock();
  EXPECT_FALSE(Shown());
  ASSERT_TRUE(fWindow->Lock());
  fWindow->Show();
  fWindow->Unlock();
  Move(BPoint(30, 30));
  EXPECT_EQ(RestFor(BPoint(40, 50)), "Alpha");
  ASSERT_TRUE(fWindow->Lock());
  BView* tipped = fWindow->FindView("tipped");
  fWindow->RemoveChild(tipped);
  delete tipped;
  fWindow->Unlock();
  EXPECT_FALSE(Shown());
}

}  // namespace
