// Modal subset windows: they keep input from the windows of their subset
// only, and show only while one of those windows does. The name dialog's
// kind of window: document look, resizable in width alone.
#include "InterfaceTestSupport.h"

#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <string>

using namespace itest;

namespace {

// Each test opens windows on the headless display, every one holding a single view that writes its
// input to the log shared through the fixture. The view bears its window's title as its name, so a
// log line such as "member down" tells which window was reached. Reaches() builds on that: it
// sends a click and a key, waits, and counts the lines. Changes to what shows go through the
// display driver or the window, then Idle() waits before the outcome is read.
class CountingView : public BView {
 public:
  CountingView(const char* name, Log* log)
      : BView(BRect(0, 0, 49, 49), name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
        fLog(log) {}
  // Keys go to the window's focus view, so without this the click would be logged but the typed
  // key would not.
  void AttachedToWindow() override { MakeFocus(true); }
  void MouseDown(BPoint) override { fLog->Add(std::string(Name()) + " down"); }
  void KeyDown(const char* bytes, int32) override {
    fLog->Add(std::string(Name()) + " key " + bytes);
  }

 private:
  Log* fLog;
};

// With B_NOT_V_RESIZABLE the height stays fixed however the window is resized, which the last test
// relies on.
constexpr uint32 kDialogFlags =
    B_NOT_V_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS;

class ModalSubsetTest : public HeadlessTest {
 protected:
  // The feel decides the rest: a normal window gets a titled look and no flags, so it can be
  // minimized, while any other feel gets the document look and kDialogFlags. The window is not
  // shown yet, which lets a test fill its subset or set its limits first.
  BWindow* Make(const char* name, BRect frame, window_feel feel = B_NORMAL_WINDOW_FEEL) {
    window_look look = feel == B_NORMAL_WINDOW_FEEL ? B_TITLED_WINDOW_LOOK : B_DOCUMENT_WINDOW_LOOK;
    auto* w = new BWindow(frame, name, look, feel, feel == B_NORMAL_WINDOW_FEEL ? 0 : kDialogFlags);
    w->AddChild(new CountingView(name, &fLog));
    return w;
  }
  BWindow* Open(const char* name, BRect frame) {
    BWindow* w = Make(name, frame);
    w->Show();
    Idle(w);
    return w;
  }
  // Clicks and types into the window; true when its view heard both.
  bool Reaches(BWindow* w) {
    // Lines of earlier attempts would spoil the counts, so the log starts empty. Each count must
    // be exactly one, so an event delivered twice gives false just as a lost one does.
    fLog.Clear();
    DisplayDriver::Click(w, BPoint(5, 5));
    DisplayDriver::TypeKey(w, "k");
    Idle(w);
    std::string name = w->Title();
    return fLog.Count(name + " down") == 1 && fLog.Count(name + " key k") == 1;
  }

  // The views hold a bare pointer to this log, so a test has to close its windows before the
  // fixture is destroyed.
  Log fLog;
};

TEST_F(ModalSubsetTest, InputToTheSubsetIsRefusedWhileTheModalWindowShows) {
  BWindow* member = Open("member", Rect(10, 10, 59, 59));
  BWindow* outsider = Open("outsider", Rect(100, 10, 149, 59));
  BWindow* dialog = Make("dialog", Rect(300, 10, 349, 59), B_MODAL_SUBSET_WINDOW_FEEL);
  BWindow* late = Make("late", Rect(200, 10, 249, 59));
  EXPECT_EQ(dialog->AddToSubset(member), B_OK);
  // This window joins while it is still hidden, so that showing it later meets a dialog already on
  // screen.
  EXPECT_EQ(dialog->AddToSubset(late), B_OK);
  dialog->Show();
  Idle(dialog);
  // A window of the subset shown after the dialog is kept out all the same.
  late->Show();
  Idle(late);
  struct Case {
    BWindow* window;
    bool reaches;
  } cases[] = {{member, false}, {outsider, true}, {late, false}, {dialog, true}};
  for (const Case& c : cases) {
    // The bell count is a running total, so only the difference matters. Reaches() sends a click
    // and a key, and a refused window adds one ring for the pair, not two.
    int64 bells = DisplayDriver::BeepCount();
    EXPECT_EQ(Reaches(c.window), c.reaches) << c.window->Title();
    // A refused click rings the bell and brings the dialog forward.
    EXPECT_EQ(DisplayDriver::BeepCount() - bells, c.reaches ? 0 : 1) << c.window->Title();
    if (!c.reaches) {
      // Reaches() waited for the refused window, but becoming active happens to the dialog, so
      // that one needs its own wait.
      Idle(dialog);
      EXPECT_TRUE(dialog->IsActive()) << c.window->Title();
    }
  }
  // Out of the subset, the window is usable again; back in, it is not.
  EXPECT_EQ(dialog->RemoveFromSubset(member), B_OK);
  Idle(dialog);
  EXPECT_TRUE(Reaches(member));
  EXPECT_EQ(dialog->AddToSubset(member), B_OK);
  Idle(dialog);
  EXPECT_FALSE(Reaches(member));
  // Closing the dialog releases its whole subset without any call to RemoveFromSubset().
  Close(dialog);
  Idle(member);
  EXPECT_TRUE(Reaches(member)) << "the dialog gone";
  EXPECT_TRUE(Reaches(late));
  for (BWindow* w : {member, outsider, late})
    Close(w);
}

TEST_F(ModalSubsetTest, OnlyNormalWindowsJoinAndOnlySubsetFeelsTakeThem) {
  BWindow* normal = Make("normal", Rect(10, 10, 59, 59));
  BWindow* modal = Make("modal", Rect(10, 10, 59, 59), B_MODAL_APP_WINDOW_FEEL);
  BWindow* modalSubset = Make("modal subset", Rect(10, 10, 59, 59), B_MODAL_SUBSET_WINDOW_FEEL);
  BWindow* floatingSubset =
      Make("floating subset", Rect(10, 10, 59, 59), B_FLOATING_SUBSET_WINDOW_FEEL);
  // The first two rows are the accepted pairs. The others fail for the added window (modal, the
  // owner itself, null) or for the owner, whose feel takes no subset even when the added window is
  // normal.
  struct Case {
    BWindow* owner;
    BWindow* added;
    status_t expected;
  } cases[] = {
      {modalSubset, normal, B_OK},         {floatingSubset, normal, B_OK},
      {modalSubset, modal, B_BAD_VALUE},   {modalSubset, modalSubset, B_BAD_VALUE},
      {modalSubset, nullptr, B_BAD_VALUE}, {modal, normal, B_BAD_VALUE},
      {normal, normal, B_BAD_VALUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.owner->AddToSubset(c.added), c.expected)
        << c.owner->Title() << " + " << (c.added != nullptr ? c.added->Title() : "null");
  }
  for (BWindow* w : {normal, modal, modalSubset, floatingSubset})
    Close(w);
}

TEST_F(ModalSubsetTest, TheDialogShowsOnlyWhileAWindowOfItsSubsetDoes) {
  BWindow* first = Open("first", Rect(10, 10, 59, 59));
  BWindow* second = Open("second", Rect(100, 10, 149, 59));
  BWindow* dialog = Make("dialog", Rect(300, 10, 349, 59), B_MODAL_SUBSET_WINDOW_FEEL);
  dialog->AddToSubset(first);
  dialog->Show();
  Idle(dialog);
  EXPECT_TRUE(DisplayDriver::IsOnScreen(dialog));
  DisplayDriver::Minimize(first, true);
  Idle(first);
  EXPECT_FALSE(DisplayDriver::IsOnScreen(dialog)) << "its only window minimized";
  DisplayDriver::Minimize(first, false);
  Idle(first);
  EXPECT_TRUE(DisplayDriver::IsOnScreen(dialog)) << "and restored";
  // Two windows: one of them showing is enough.
  dialog->AddToSubset(second);
  // The second window is still open here, so the dialog must stay.
  first->Hide();
  Idle(first);
  EXPECT_TRUE(DisplayDriver::IsOnScreen(dialog));
  second->Hide();
  Idle(second);
  EXPECT_FALSE(DisplayDriver::IsOnScreen(dialog)) << "both hidden";
  // IsHidden() follows the Show() and Hide() calls made on the dialog itself, not what its subset
  // does to it.
  EXPECT_FALSE(dialog->IsHidden()) << "the window itself still counts as shown";
  second->Show();
  Idle(second);
  EXPECT_TRUE(DisplayDriver::IsOnScreen(dialog));
  // The dialog leaves the screen again before the closing below, so its return can only come from
  // the subset being empty.
  second->Hide();
  Idle(second);
  // With every window of its subset gone, it shows on its own.
  Close(first);
  Close(second);
  Idle(dialog);
  EXPECT_TRUE(DisplayDriver::IsOnScreen(dialog));
  EXPECT_TRUE(Reaches(dialog));
  Close(dialog);
}

TEST_F(ModalSubsetTest, ADocumentWindowThatMustNotGrowTallerResizesInWidthAlone) {
  BWindow* dialog = Make("dialog", Rect(100, 100, 300, 200), B_MODAL_SUBSET_WINDOW_FEEL);
  // Widths may run from 150 to 500 and heights from 60 to 110. The dialog starts 200 by 100, so
  // the limits alone would let the height move both ways.
  dialog->SetSizeLimits(150, 500, 60, 110);
  dialog->Show();
  Idle(dialog);
  EXPECT_EQ(dialog->Look(), B_DOCUMENT_WINDOW_LOOK);
  struct Case {
    float width, height;
    float expectWidth;
  } cases[] = {{400, 100, 400}, {700, 300, 500}, {80, 20, 150}, {200, 100, 200}};
  for (const Case& c : cases) {
    DisplayDriver::Resize(dialog, c.width, c.height);
    Idle(dialog);
    BAutolock lock(dialog);
    EXPECT_EQ(dialog->Frame().Width(), c.expectWidth) << c.width << "x" << c.height;
    EXPECT_EQ(dialog->Frame().Height(), 100) << c.width << "x" << c.height;
  }
  Close(dialog);
}

}  // namespace
