// Window geometry and state: size and zoom limits, alignment, showing and
// hiding, moving, pulses, and the mouse as seen from any window.
#include "InterfaceTestSupport.h"

#include "interface/Bitmap.h"
#include "interface/Screen.h"
#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

using namespace itest;

namespace {

// Drives real windows through the calls a program makes and through DisplayDriver, which plays the
// user, and checks that both end in the same state. Changes by the program are made under the
// window's lock and their result can be read at once; the user's arrive from outside, so the tests
// wait for idle first. A window that is shown is ended with Close(), while one never shown is
// still locked by its creator and ends with Quit(). The bitmap test at the end needs no window and
// compares converted pixels with the screen's colour map.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureHeadless(); }
};

// Logs moves and resizes as text so they can be counted. A window gets these hooks without asking,
// so its flags stay 0.
class MovingWindow : public BWindow {
 public:
  explicit MovingWindow(BRect frame) : BWindow(frame, "moving", B_TITLED_WINDOW, 0) {}
  void FrameMoved(BPoint where) override {
    fLog.Add("moved " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
  }
  void FrameResized(float w, float h) override {
    fLog.Add("resized " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
  }
  Log fLog;
};

// Takes the lock itself and returns a copy of the frame, for use where the caller does not hold
// the lock.
BRect FrameOf(BWindow* w) {
  BAutolock lock(w);
  return w->Frame();
}

TEST_F(WindowTest, SizeLimitsHoldForCodeAndForTheUser) {
  // The display window's limits: it may shrink, never grow past its picture.
  auto* w = new MovingWindow(BRect(20, 100, 527, 611));
  {
    BAutolock lock(w);
    // The order is least and greatest width, then least and greatest height. The window opens at
    // 507 by 511, exactly its upper limits.
    w->SetSizeLimits(100, 507, 100, 511);
  }
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  struct Case {
    bool byUser;
    float width, height;
    float expectW, expectH;
  } cases[] = {{false, 900, 900, 507, 511}, {false, 10, 10, 100, 100}, {false, 300, 200, 300, 200},
               {true, 900, 900, 507, 511},  {true, 50, 50, 100, 100},  {true, 250, 260, 250, 260}};
  // The cases share one window, each starting from the size the last one left, which decides
  // whether a request is a real change.
  for (const Case& c : cases) {
    if (c.byUser) {
      DisplayDriver::Resize(w, c.width, c.height);
    } else {
      BAutolock lock(w);
      w->ResizeTo(c.width, c.height);
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    BRect f = FrameOf(w);
    EXPECT_EQ(f.Width(), c.expectW) << c.width << (c.byUser ? " by the user" : "");
    EXPECT_EQ(f.Height(), c.expectH) << c.height << (c.byUser ? " by the user" : "");
    // A clamped resize must keep the top left corner where it is, also when the user does it.
    EXPECT_EQ(f.LeftTop(), BPoint(20, 100));
    std::vector<uint32> px;
    int32 pw = 0;
    int32 ph = 0;
    DisplayDriver::CopyPixels(w, &px, &pw, &ph);
    // The framebuffer follows the frame, with one pixel more than the width because both edges
    // count: 507 gives 508.
    EXPECT_EQ(pw, static_cast<int32>(c.expectW) + 1);
    EXPECT_EQ(ph, static_cast<int32>(c.expectH) + 1);
  }
  // Each real change, from code or by the user, reached the hook once; the
  // first request, clamped to the size the window had, changed nothing.
  EXPECT_EQ(w->fLog.Count("resized 507x511"), 1);
  // Once from the program's request for 10 by 10 and once from the user's for 50 by 50.
  EXPECT_EQ(w->fLog.Count("resized 100x100"), 2);
  EXPECT_EQ(w->fLog.Count("resized 300x200"), 1);
  Close(w);
}

TEST_F(WindowTest, ZoomGoesToTheZoomLimitsAndBack) {
  auto* w = new MovingWindow(BRect(540, 30, 802, 170));
  {
    BAutolock lock(w);
    w->SetSizeLimits(20, 262, 20, 262);
    w->SetZoomLimits(262, 262);
  }
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  {
    BAutolock lock(w);
    w->Zoom();
    // The width is 262 already, so only the height grows, from 140 to 262, which puts the bottom
    // at 30 + 262 = 292. The second Zoom() returns to the remembered frame.
    EXPECT_EQ(w->Frame(), BRect(540, 30, 802, 292));
    w->Zoom();
    EXPECT_EQ(w->Frame(), BRect(540, 30, 802, 170));
  }
  Close(w);
}

TEST_F(WindowTest, AlignmentIsKeptWhenItMakesSense) {
  // Never shown: the constructing thread holds the lock until Quit().
  auto* w = new BWindow(BRect(0, 0, 99, 99), "aligned", B_TITLED_WINDOW, 0);
  EXPECT_EQ(w->SetWindowAlignment(B_BYTE_ALIGNMENT, 4, 0, 4, 0, 0, 0, 0, 0), B_OK);
  window_alignment mode = B_PIXEL_ALIGNMENT;
  // The values differ from those expected, so a field that was never written shows up; the null
  // passed below means the width offset is not wanted.
  int32 h = 0, hOffset = -1, width = 0, v = -1;
  w->GetWindowAlignment(&mode, &h, &hOffset, &width, nullptr, &v);
  EXPECT_EQ(mode, B_BYTE_ALIGNMENT);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(hOffset, 0);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(v, 0);
  struct Bad {
    int32 h, hOffset, width, widthOffset;
  } bad[] = {{4, 4, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {4, 0, 4, 7}};
  // An offset has to lie below its alignment: 4 with 4 and 7 with 4 are too large, 1 has no
  // alignment to belong to, and -1 is no alignment at all.
  for (const Bad& b : bad) {
    EXPECT_EQ(w->SetWindowAlignment(B_BYTE_ALIGNMENT, b.h, b.hOffset, b.width, b.widthOffset),
              B_BAD_VALUE);
  }
  w->GetWindowAlignment(nullptr, &h);
  EXPECT_EQ(h, 4) << "a refused alignment changes nothing";
  w->Quit();
}

TEST_F(WindowTest, ShowAndHideNestAndTheThreadStartsAtTheFirstShow) {
  auto* w = new BWindow(BRect(0, 0, 49, 49), "nesting", B_TITLED_WINDOW, 0);
  EXPECT_TRUE(w->IsHidden());
  // Until the first Show() there is no thread, and Thread() gives a negative number.
  EXPECT_LT(w->Thread(), 0);
  w->Show();
  EXPECT_FALSE(w->IsHidden());
  EXPECT_GE(w->Thread(), 0);
  // Hides are counted: after two of them the first Show() leaves the window hidden, and only the
  // second brings it back.
  struct Step {
    bool show;
    bool hidden;
  } steps[] = {{false, true}, {false, true}, {true, true}, {true, false}};
  for (const Step& s : steps) {
    // The window's thread is running by now, so each step takes the lock.
    BAutolock lock(w);
    if (s.show) {
      w->Show();
    } else {
      w->Hide();
    }
    EXPECT_EQ(w->IsHidden(), s.hidden);
  }
  Close(w);
}

TEST_F(WindowTest, WindowsMoveWhereToldAndFollowTheUser) {
  auto* w = new MovingWindow(BRect(10, 10, 59, 59));
  auto* view = new BView(BRect(5, 5, 20, 20), "inside", B_FOLLOW_NONE, 0);
  w->AddChild(view);
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  {
    BAutolock lock(w);
    w->MoveTo(30, 40);
    // Moving keeps the size, and the new frame can be read at once under the same lock; the view
    // inside follows, 30 + 5 and 40 + 5.
    EXPECT_EQ(w->Frame(), BRect(30, 40, 79, 89));
    EXPECT_EQ(view->ConvertToScreen(BPoint(0, 0)), BPoint(35, 45));
    w->SetTitle("renamed");
    EXPECT_STREQ(w->Title(), "renamed");
  }
  DisplayDriver::Move(w, BPoint(200, 150));
  // The user's move is handled by the window's thread, so position and log are read after it has
  // settled.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(FrameOf(w).LeftTop(), BPoint(200, 150));
  EXPECT_EQ(w->fLog.Count("moved 200,150"), 1);
  EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1279, 1023)) << "the server tells the screen its size";
  Close(w);
}

// The one type given to the constructor is split into a look and a feel, and Type() must still
// give back the type that went in.
TEST_F(WindowTest, KindsMapToLooksAndFeels) {
  struct Case {
    window_type type;
    window_look look;
    window_feel feel;
    bool modal;
  } cases[] = {{B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false},
               {B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false},
               {B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, true},
               {B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false}};
  for (const Case& c : cases) {
    auto* w = new BWindow(BRect(0, 0, 9, 9), "kind", c.type, 0);
    EXPECT_EQ(w->Look(), c.look);
    EXPECT_EQ(w->Feel(), c.feel);
    EXPECT_EQ(w->Type(), c.type);
    EXPECT_EQ(w->IsModal(), c.modal);
    w->Quit();  // never shown: still locked by this thread, gone at once
  }
}

TEST_F(WindowTest, ViewsThatNeedPulsesGetThem) {
  // Asks for pulses with B_PULSE_NEEDED and turns each into a semaphore release, which the test
  // can wait for without polling.
  class PulseView : public BView {
   public:
    explicit PulseView(sem_id sem)
        : BView(BRect(0, 0, 9, 9), "pulse", B_FOLLOW_NONE, B_PULSE_NEEDED), fSem(sem) {}
    void Pulse() override { release_sem(fSem); }
    sem_id fSem;
  };
  sem_id pulsed = create_sem(0, "pulsed");
  auto* w = new BWindow(BRect(0, 0, 49, 49), "pulse", B_TITLED_WINDOW, 0);
  w->SetPulseRate(20000);
  w->AddChild(new PulseView(pulsed));
  w->Show();
  // Waits for two pulses, as a single one would not show that they repeat. The rate is 20
  // milliseconds; the limit of ten seconds makes a failure end instead of hang.
  EXPECT_EQ(acquire_sem_etc(pulsed, 2, B_RELATIVE_TIMEOUT, 10000000), B_OK);
  // The window goes first, since its view may release the semaphore for as long as it lives.
  Close(w);
  delete_sem(pulsed);
}

TEST_F(WindowTest, EveryWindowKnowsWhereTheMouseIs) {
  auto* leftView = new BView(BRect(0, 0, 49, 49), "left", B_FOLLOW_NONE, 0);
  auto* left = new BWindow(BRect(100, 100, 149, 149), "left", B_TITLED_WINDOW, 0);
  left->AddChild(leftView);
  auto* right = new BWindow(BRect(300, 100, 349, 149), "right", B_TITLED_WINDOW, 0);
  left->Show();
  right->Show();
  DisplayDriver::MouseMoved(right, BPoint(10, 20));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(right));
  BAutolock lock(left);
  BPoint where;
  // Starts with bits set, so the zero checked below must have been written by GetMouse().
  uint32 buttons = 7;
  leftView->GetMouse(&where, &buttons);
  // The mouse is at (310, 120) on the screen, 10 and 20 into the right window; seen from the left
  // one at (100, 100) that is (210, 20), outside its own bounds.
  EXPECT_EQ(where, BPoint(210, 20));
  EXPECT_EQ(buttons, 0U);
  // Released before Close(), as the Autolock itself lasts to the end of the test.
  lock.Unlock();
  Close(left);
  Close(right);
}

TEST(BitmapBits, SetBitsConvertsBetweenColourSpaces) {
  BScreen screen;
  const rgb_color colours[3] = {{250, 10, 10, 255}, {16, 255, 0, 255}, {128, 128, 128, 255}};
  uint32 rgb[4] = {};  // one padded row of three pixels: 12 bytes
  for (int i = 0; i < 3; i++) {
    rgb[i] = 0xff000000 | (uint32(colours[i].red) << 16) | (uint32(colours[i].green) << 8) |
             colours[i].blue;
  }
  BBitmap indexed(BRect(0, 0, 2, 1), B_CMAP8);
  indexed.SetBits(rgb, sizeof(rgb), 0, B_RGB32);
  for (int i = 0; i < 3; i++) {
    // Converting to indexes must pick the same entry as the screen's own lookup, also for colours
    // that may have no exact match.
    EXPECT_EQ(static_cast<uint8*>(indexed.Bits())[i], screen.IndexForColor(colours[i])) << i;
  }
  uint8 indexes[8] = {1, 50, 200, 0, 7, 8, 9, 0};  // two rows of three, padded to four
  BBitmap direct(BRect(0, 0, 2, 1), B_RGB32);
  // The source rows are four bytes apart, so the fourth byte of each is padding; taken as a pixel,
  // it would shift the second row.
  direct.SetBits(indexes, sizeof(indexes), 0, B_CMAP8);
  const auto* words = static_cast<const uint32*>(direct.Bits());
  for (int row = 0; row < 2; row++) {
    for (int x = 0; x < 3; x++) {
      rgb_color c = screen.ColorForIndex(indexes[row * 4 + x]);
      // Pixels made from indexes get a full alpha byte.
      uint32 want = 0xff000000 | (uint32(c.red) << 16) | (uint32(c.green) << 8) | c.blue;
      EXPECT_EQ(words[row * (direct.BytesPerRow() / 4) + x], want) << row << "," << x;
    }
  }
  // The bitmap's own space is copied as it is, within bounds.
  uint8 raw[100];
  for (int i = 0; i < 100; i++)
    raw[i] = static_cast<uint8>(i);
  // Copying starts at byte 2 and stops at the bitmap's end. Two rows of four bytes hold 8, so six
  // of the 100 fit and the last byte is raw[5], which is 8 - 3.
  indexed.SetBits(raw, 100, 2, B_CMAP8);
  EXPECT_EQ(static_cast<uint8*>(indexed.Bits())[2], 0);
  EXPECT_EQ(static_cast<uint8*>(indexed.Bits())[indexed.BitsLength() - 1],
            indexed.BitsLength() - 3);
}

}  // namespace
