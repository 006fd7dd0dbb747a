// Input from the (screenless) desktop, routed by windows to their views,
// and the window hooks the desktop drives.
#include "InterfaceTestSupport.h"

#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace itest;

namespace {

std::string Point(BPoint p) {
  return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// Writes each hook call as one line, "name: event", to a log that the test's views and windows
// share. Because they share it, the order of lines also shows the order in which different
// receivers were called.
class LogView : public BView {
 public:
  LogView(BRect frame, const char* name, Log* log, uint32 flags = B_WILL_DRAW | B_NAVIGABLE)
      : BView(frame, name, B_FOLLOW_NONE, flags), fLog(log) {}
  void MouseDown(BPoint where) override {
    // Stays 0 when the message has no "clicks" field, so a missing field shows up in the logged
    // line.
    int32 clicks = 0;
    Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    BPoint inMessage;
    Window()->CurrentMessage()->FindPoint("where", &inMessage);
    // Adds a line only when the message's own point differs from the argument. Tests that compare
    // the whole log then fail on the extra line.
    if (inMessage != where) Add("the message says " + Point(inMessage));
    Add("down " + Point(where) + " clicks=" + std::to_string(clicks));
    // Asked for during the press, the mask holds until the button is released, so a captured view
    // goes on hearing of moves and the release outside its frame.
    if (fCapture) SetMouseEventMask(B_POINTER_EVENTS);
    if (fDrag != nullptr) DragMessage(fDrag, BRect(0, 0, 9, 9));
  }
  void MouseUp(BPoint where) override { Add("up " + Point(where)); }
  void MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override {
    // Indexed by the transit code, so the names must stay in the order of the B_ENTERED_VIEW,
    // B_INSIDE_VIEW, B_EXITED_VIEW and B_OUTSIDE_VIEW values.
    static const char* names[] = {"entered", "inside", "exited", "outside"};
    Add("moved " + Point(where) + " " + names[transit] +
        (drag != nullptr ? " drag " + Code(drag->what) : ""));
  }
  void KeyDown(const char* bytes, int32) override { Add(std::string("key ") + bytes); }
  void KeyUp(const char* bytes, int32) override { Add(std::string("keyup ") + bytes); }
  void MessageReceived(BMessage* message) override {
    // Tested before the message code, since a dropped message may carry any code. The drop point
    // is in screen coordinates and is converted to the view's own.
    if (message->WasDropped()) {
      Add("dropped " + Code(message->what) + " at " +
          Point(ConvertFromScreen(message->DropPoint())));
      return;
    }
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
      float dy = 0;
      message->FindFloat("be:wheel_delta_y", &dy);
      Add("wheel " + std::to_string(static_cast<int>(dy)));
      return;
    }
    // Other messages end here; they are not handed on to BView.
    Add("msg " + Code(message->what));
  }
  void Add(const std::string& line) { fLog->Add(std::string(Name()) + ": " + line); }

  // Borrowed, like fDrag below: the view deletes neither, so both must outlive its use of them.
  Log* fLog;
  bool fCapture = false;
  BMessage* fDrag = nullptr;
};

// The window's counterpart of LogView: hooks become lines that start with the window's title.
// Tests pick lines by that prefix, so titles and view names within one test should differ.
class LogWindow : public BWindow {
 public:
  LogWindow(BRect frame, const char* title, Log* log, window_feel feel = B_NORMAL_WINDOW_FEEL,
            uint32 workspaces = B_CURRENT_WORKSPACE, sem_id gone = -1)
      : BWindow(frame, title, B_TITLED_WINDOW_LOOK, feel, 0, workspaces), fLog(log), fGone(gone) {}
  ~LogWindow() override {
    // Lets a test wait for the destructor itself. A negative id means that nobody is waiting.
    if (fGone >= 0) release_sem(fGone);
  }
  void WindowActivated(bool active) override {
    Add(std::string("activated ") + (active ? "1" : "0"));
  }
  void Minimize(bool minimize) override {
    // The base class runs first so that IsMinimized() already gives the new state: minimizing logs
    // "minimize 1 min", restoring "minimize 0 shown".
    BWindow::Minimize(minimize);
    Add(std::string("minimize ") + (minimize ? "1" : "0") + " " +
        (IsMinimized() ? "min" : "shown"));
  }
  void WorkspaceActivated(int32 ws, bool active) override {
    Add("workspace " + std::to_string(ws) + (active ? " on" : " off"));
  }
  void WorkspacesChanged(uint32 oldSet, uint32 newSet) override {
    Add("workspaces " + std::to_string(oldSet) + " " + std::to_string(newSet));
  }
  bool QuitRequested() override {
    Add("quit requested");
    // False by default, so a close request is logged and the window stays open until the test sets
    // fAllowQuit.
    return fAllowQuit;
  }
  void MenusBeginning() override { Add("menus beginning"); }
  void MessageReceived(BMessage* message) override { Add("msg " + Code(message->what)); }
  void Add(const std::string& line) { fLog->Add(std::string(Title()) + ": " + line); }

  Log* fLog;
  sem_id fGone;
  bool fAllowQuit = false;
};

class InputTest : public HeadlessTest {
 protected:
  // Adds the views before showing the window and returns once it is idle. Lines from opening, such
  // as the activation, are in the log by then, which is why tests clear it before the part they
  // check.
  LogWindow* Open(BRect frame, const char* title, std::initializer_list<BView*> views,
                  window_feel feel = B_NORMAL_WINDOW_FEEL,
                  uint32 workspaces = B_CURRENT_WORKSPACE) {
    auto* w = new LogWindow(frame, title, &fLog, feel, workspaces);
    for (BView* v : views)
      w->AddChild(v);
    w->Show();
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    return w;
  }
  // Returns the lines and empties the log, in two steps; call it after Idle so that no window is
  // still adding lines.
  std::vector<std::string> Take() {
    auto lines = fLog.Lines();
    fLog.Clear();
    return lines;
  }
  // Picks the lines that start with the prefix and leaves the log as it is. A prefix can match
  // more than one hook: "here: workspace" also covers "here: workspaces".
  std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : fLog.Lines()) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }

  Log fLog;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, KeysGoToTheFocusViewAndTabMovesTheFocus) {
  auto* a = new LogView(Rect(0, 0, 49, 49), "a", &fLog);
  auto* b = new LogView(Rect(50, 0, 99, 49), "b", &fLog);
  auto* c = new LogView(Rect(100, 0, 149, 49), "c", &fLog, B_WILL_DRAW);
  LogWindow* w = Open(Rect(100, 100, 249, 149), "keys", {a, b, c});
  {
    // The window handles its messages in a thread of its own, so the test holds the window's lock
    // while it touches the window or its views.
    BAutolock lock(w);
    b->MakeFocus(true);
    EXPECT_TRUE(b->IsFocus());
    EXPECT_EQ(w->CurrentFocus(), b);
  }
  fLog.Clear();
  DisplayDriver::TypeKey(w, "x");
  Idle(w);
  EXPECT_EQ(Take(), (Lines{"b: key x", "b: keyup x"}));
  // Tab skips the view that is not navigable and wraps around.
  DisplayDriver::KeyDown(w, "\t");
  // From b the Tab passes over c and wraps to a, which gets the y; Shift-Tab goes back past c to
  // b, which gets the z. The Tabs themselves are not logged, as the window uses them up.
  DisplayDriver::KeyDown(w, "y");
  DisplayDriver::KeyDown(w, "\t", B_SHIFT_KEY);
  DisplayDriver::KeyDown(w, "z");
  Idle(w);
  EXPECT_EQ(Take(), (Lines{"a: key y", "b: key z"}));
  // The focus view is the window's preferred handler.
  BMessage probe('PRBE');
  // The null handler stands for the preferred one. The cast picks the overload that takes a
  // handler.
  w->PostMessage(&probe, static_cast<BHandler*>(nullptr));
  Idle(w);
  EXPECT_EQ(Take(), (Lines{"b: msg PRBE"}));
  {
    BAutolock lock(w);
    b->MakeFocus(false);
    EXPECT_EQ(w->CurrentFocus(), nullptr);
  }
  // With no focus view the key must reach neither the views nor the window's log.
  DisplayDriver::KeyDown(w, "q");
  Idle(w);
  EXPECT_TRUE(Take().empty());
  Close(w);
}

TEST_F(InputTest, ShortcutsNeedTheCommandKeyAndTheirOwnModifiers) {
  auto* a = new LogView(Rect(0, 0, 49, 49), "a", &fLog);
  auto* f = new LogView(Rect(50, 0, 99, 49), "f", &fLog);
  LogWindow* w = Open(Rect(100, 100, 199, 149), "short", {a, f});
  {
    BAutolock lock(w);
    // Without a target the message goes to the window; the second shortcut names a, which must get
    // SAVE even though f has the focus.
    w->AddShortcut('r', 0, new BMessage('RAND'));
    w->AddShortcut('s', B_SHIFT_KEY, new BMessage('SAVE'), a);
    f->MakeFocus(true);
  }
  struct Case {
    const char* bytes;
    uint32 modifiers;
    Lines expected;
  } cases[] = {
      {"r", B_COMMAND_KEY, {"short: menus beginning", "short: msg RAND"}},
      {"R",
       B_COMMAND_KEY,
       {"short: menus beginning", "short: msg RAND"}},   // the letter's case does not matter
      {"r", B_COMMAND_KEY | B_SHIFT_KEY, {"f: key r"}},  // Shift is part of a shortcut
      {"s", B_COMMAND_KEY | B_SHIFT_KEY, {"short: menus beginning", "a: msg SAVE"}},
      {"s", B_COMMAND_KEY, {"f: key s"}},
      {"r", 0, {"f: key r"}},
  };
  // A matching shortcut first calls MenusBeginning, then delivers its message, and the focus view
  // does not see the key. Without a match f gets it as an ordinary key, Command held or not.
  for (const Case& c : cases) {
    fLog.Clear();
    DisplayDriver::KeyDown(w, c.bytes, c.modifiers);
    Idle(w);
    EXPECT_EQ(Take(), c.expected) << c.bytes << " " << c.modifiers;
  }
  {
    BAutolock lock(w);
    EXPECT_TRUE(w->HasShortcut('R', 0));
    w->RemoveShortcut('r', 0);
    EXPECT_FALSE(w->HasShortcut('r', 0));
  }
  DisplayDriver::KeyDown(w, "r", B_COMMAND_KEY);
  // The window's own: Command-W asks the window to close.
  DisplayDriver::KeyDown(w, "w", B_COMMAND_KEY);
  Idle(w);
  // With its shortcut removed, Command-R falls through to f. The close request is refused by
  // fAllowQuit, so the window is still there for Close.
  EXPECT_EQ(Take(), (Lines{"f: key r", "short: menus beginning", "short: quit requested"}));
  Close(w);
}

TEST_F(InputTest, TheMouseGoesToTheViewUnderItInThatViewsCoordinates) {
  auto* a = new LogView(Rect(0, 0, 49, 49), "a", &fLog);
  auto* b = new LogView(Rect(50, 0, 99, 49), "b", &fLog);
  LogWindow* w = Open(Rect(100, 100, 199, 149), "mouse", {a, b});
  fLog.Clear();
  // b starts at x = 50, so window point (60, 10) is (10, 10) in b, and the release at (61, 12) is
  // (11, 12).
  DisplayDriver::MouseDown(w, BPoint(60, 10));
  DisplayDriver::MouseUp(w, BPoint(61, 12));
  DisplayDriver::MouseDown(w, BPoint(5, 7), B_PRIMARY_MOUSE_BUTTON, 2);
  DisplayDriver::MouseUp(w, BPoint(5, 7));
  Idle(w);
  EXPECT_EQ(Take(),
            (Lines{"b: down 10,10 clicks=1", "b: up 11,12", "a: down 5,7 clicks=2", "a: up 5,7"}));
  // The clicks before did not count as entering: the first move reports "entered" although the
  // last click was already in a.
  DisplayDriver::MouseMoved(w, BPoint(10, 10));
  Idle(w);
  EXPECT_EQ(Take(), (Lines{"a: moved 10,10 entered"}));
  DisplayDriver::MouseMoved(w, BPoint(20, 11));
  DisplayDriver::MouseMoved(w, BPoint(30, 11));
  DisplayDriver::MouseMoved(w, BPoint(60, 12));
  Idle(w);
  Lines moves = Take();
  // Moves may be merged when they pile up, but the last one always counts:
  // it takes the mouse out of a and into b.
  ASSERT_GE(moves.size(), 2U);
  // Unmerged, the three moves give four lines: two inside a, then its exit and the entry into b.
  // Fully merged, only the last two remain.
  ASSERT_LE(moves.size(), 4U);
  // The exit is told in a's own coordinates, so x = 60 lies beyond its right edge at 49.
  EXPECT_EQ(moves[moves.size() - 2], "a: moved 60,12 exited");
  EXPECT_EQ(moves.back(), "b: moved 10,12 entered");
  // The wheel call carries no position; the view last under the mouse gets it.
  DisplayDriver::Wheel(w, 0, 3);
  Idle(w);
  EXPECT_EQ(Take(), (Lines{"b: wheel 3"}));
  Close(w);
}

TEST_F(InputTest, AViewThatCapturesTheMouseKeepsItUntilTheButtonIsUp) {
  auto* a = new LogView(Rect(0, 0, 49, 49), "a", &fLog);
  auto* b = new LogView(Rect(50, 0, 99, 49), "b", &fLog);
  a->fCapture = true;
  LogWindow* w = Open(Rect(100, 100, 199, 149), "capture", {a, b});
  fLog.Clear();
  DisplayDriver::MouseDown(w, BPoint(10, 10));
  // Waiting after each event keeps moves from being merged, so the exact list below can be
  // expected.
  Idle(w);
  DisplayDriver::MouseMoved(w, BPoint(60, 10), B_PRIMARY_MOUSE_BUTTON);
  Idle(w);
  DisplayDriver::MouseMoved(w, BPoint(70, 20), B_PRIMARY_MOUSE_BUTTON);
  Idle(w);
  {
    BAutolock lock(w);
    BPoint where;
    uint32 buttons = 0;
    // Still in a's coordinates, though the point is now over b.
    a->GetMouse(&where, &buttons);
    EXPECT_EQ(where, BPoint(70, 20));
    EXPECT_EQ(buttons, static_cast<uint32>(B_PRIMARY_MOUSE_BUTTON));
  }
  DisplayDriver::MouseUp(w, BPoint(70, 20));
  Idle(w);
  DisplayDriver::MouseMoved(w, BPoint(60, 10));
  Idle(w);
  // While a holds the mouse, b hears nothing. After the release the next move enters b, where
  // window x = 60 is 10.
  EXPECT_EQ(Take(), (Lines{"a: down 10,10 clicks=1", "a: moved 60,10 exited",
                           "a: moved 70,20 outside", "a: up 70,20", "b: moved 10,10 entered"}));
  Close(w);
}

TEST_F(InputTest, AModalWindowBlocksTheOthersItAppliesTo) {
  auto* v1 = new LogView(Rect(0, 0, 49, 49), "v1", &fLog);
  auto* v2 = new LogView(Rect(0, 0, 49, 49), "v2", &fLog);
  LogWindow* w1 = Open(Rect(10, 10, 59, 59), "w1", {v1});
  LogWindow* w2 = Open(Rect(100, 10, 149, 59), "w2", {v2});
  // An application modal window blocks both others, a subset modal window only those added to its
  // subset, and a normal window none. The empty subset shows that the feel alone does not block.
  struct Case {
    window_feel feel;
    bool subsetHasW1;
    bool w1Blocked;
    bool w2Blocked;
  } cases[] = {
      {B_MODAL_APP_WINDOW_FEEL, false, true, true},
      {B_MODAL_SUBSET_WINDOW_FEEL, true, true, false},
      {B_MODAL_SUBSET_WINDOW_FEEL, false, false, false},
      {B_NORMAL_WINDOW_FEEL, false, false, false},
  };
  for (const Case& c : cases) {
    auto* m = new LogWindow(Rect(300, 10, 349, 59), "m", &fLog, c.feel);
    auto* view = new LogView(Rect(0, 0, 49, 49), "vm", &fLog);
    m->AddChild(view);
    if (c.subsetHasW1) {
      // The subset is filled before Show, so the block is in place as soon as the window appears.
      EXPECT_EQ(m->AddToSubset(w1), B_OK);
    }
    m->Show();
    Idle(m);
    fLog.Clear();
    int64 bells = DisplayDriver::BeepCount();
    // Each window gets the same click and key, the modal one last. Waiting for each in turn means
    // the log and the bell count are complete when they are read.
    for (BWindow* w :
         {static_cast<BWindow*>(w1), static_cast<BWindow*>(w2), static_cast<BWindow*>(m)}) {
      DisplayDriver::MouseDown(w, BPoint(5, 5));
      DisplayDriver::MouseUp(w, BPoint(5, 5));
      DisplayDriver::KeyDown(w, "k");
      Idle(w);
    }
    auto got = [&](const char* view) {
      for (const auto& l : fLog.Lines()) {
        if (l == std::string(view) + ": down 5,5 clicks=1") return true;
      }
      return false;
    };
    EXPECT_EQ(got("v1"), !c.w1Blocked) << "feel " << c.feel;
    EXPECT_EQ(got("v2"), !c.w2Blocked) << "feel " << c.feel;
    EXPECT_TRUE(got("vm"));
    // A click that a modal window keeps away rings the bell.
    EXPECT_EQ(DisplayDriver::BeepCount() - bells, (c.w1Blocked ? 1 : 0) + (c.w2Blocked ? 1 : 0));
    Close(m);
    // With the modal window gone, input flows again.
    fLog.Clear();
    // A point other than the (5, 5) used above, so the expected line can come only from this
    // click.
    DisplayDriver::MouseDown(w1, BPoint(6, 6));
    DisplayDriver::MouseUp(w1, BPoint(6, 6));
    Idle(w1);
    EXPECT_EQ(Only("v1: down"), (Lines{"v1: down 6,6 clicks=1"}));
  }
  Close(w1);
  Close(w2);
}

TEST_F(InputTest, MinimizingAndRestoringCallTheHookOnce) {
  LogWindow* w = Open(Rect(10, 10, 59, 59), "mini", {});
  fLog.Clear();
  DisplayDriver::Minimize(w, true);
  Idle(w);
  // Comparing the whole filtered list also proves that the hook ran once and not twice.
  EXPECT_EQ(Only("mini: minimize"), (Lines{"mini: minimize 1 min"}));
  fLog.Clear();
  DisplayDriver::Minimize(w, false);
  Idle(w);
  EXPECT_EQ(Only("mini: minimize"), (Lines{"mini: minimize 0 shown"}));
  fLog.Clear();
  // Minimizing from code does not come back as a second call; activating
  // the window restores it.
  {
    BAutolock lock(w);
    // This calls the hook directly. The Idle after the lock is released gives an echo from the
    // desktop time to arrive, so that a second line would be seen.
    w->Minimize(true);
    EXPECT_TRUE(w->IsMinimized());
  }
  Idle(w);
  EXPECT_EQ(Only("mini: minimize"), (Lines{"mini: minimize 1 min"}));
  fLog.Clear();
  w->Activate();
  Idle(w);
  EXPECT_EQ(Only("mini: minimize"), (Lines{"mini: minimize 0 shown"}));
  EXPECT_FALSE(w->IsMinimized());
  Close(w);
}

TEST_F(InputTest, WorkspaceSwitchesReachTheWindowsOnThoseWorkspaces) {
  // The numbers expected below count from workspace 0, so the test must start there, and it checks
  // at its end that it is back.
  ASSERT_EQ(current_workspace(), 0);
  ASSERT_GE(count_workspaces(), 3);
  LogWindow* here = Open(Rect(10, 10, 59, 59), "here", {});
  LogWindow* all = Open(Rect(100, 10, 149, 59), "all", {}, B_NORMAL_WINDOW_FEEL, B_ALL_WORKSPACES);
  // Workspaces are a bit mask with bit n for workspace n: 1 << 2 is workspace 2, the third.
  LogWindow* third = Open(Rect(200, 10, 249, 59), "third", {}, B_NORMAL_WINDOW_FEEL, 1U << 2);
  EXPECT_EQ(here->Workspaces(), 1U);
  fLog.Clear();
  DisplayDriver::SwitchWorkspace(1);
  for (BWindow* w :
       {static_cast<BWindow*>(here), static_cast<BWindow*>(all), static_cast<BWindow*>(third)})
    Idle(w);
  EXPECT_EQ(current_workspace(), 1);
  EXPECT_EQ(Only("here: workspace"), (Lines{"here: workspace 0 off"}));
  // A window on both workspaces hears of the one left before the one entered.
  EXPECT_EQ(Only("all: workspace"), (Lines{"all: workspace 0 off", "all: workspace 1 on"}));
  EXPECT_TRUE(Only("third: workspace").empty());
  fLog.Clear();
  DisplayDriver::SwitchWorkspace(0);
  Idle(here);
  EXPECT_EQ(Only("here: workspace"), (Lines{"here: workspace 0 on"}));
  fLog.Clear();
  here->SetWorkspaces(1U << 2);
  Idle(here);
  // The set goes from 1, workspace 0 alone, to 4, workspace 2 alone. The longer prefix leaves out
  // lines from WorkspaceActivated.
  EXPECT_EQ(Only("here: workspaces"), (Lines{"here: workspaces 1 4"}));
  EXPECT_EQ(here->Workspaces(), 4U);
  Close(here);
  Close(all);
  Close(third);
  EXPECT_EQ(current_workspace(), 0);
}

TEST_F(InputTest, TheCloseBoxAsksTheWindowAndOnlyAYesClosesIt) {
  sem_id gone = create_sem(0, "window gone");
  // Built directly because Open has no parameter for the semaphore.
  auto* w = new LogWindow(Rect(10, 10, 59, 59), "close", &fLog, B_NORMAL_WINDOW_FEEL,
                          B_CURRENT_WORKSPACE, gone);
  w->Show();
  Idle(w);
  fLog.Clear();
  DisplayDriver::CloseBox(w);
  Idle(w);
  EXPECT_EQ(Only("close: quit"), (Lines{"close: quit requested"}));
  BMessenger messenger(w);
  // The messenger still finds its target, which shows that the refused request left the window
  // alive.
  EXPECT_TRUE(messenger.IsValid());
  {
    BAutolock lock(w);
    w->fAllowQuit = true;
  }
  // From here on the window may be deleted at any moment, so the test waits on the semaphore and
  // does not touch w again.
  DisplayDriver::CloseBox(w);
  // The window's destructor runs: the window closed.
  ASSERT_EQ(acquire_sem_etc(gone, 1, B_RELATIVE_TIMEOUT, 10000000), B_OK);
  // The log was not cleared between the two requests, so both are listed. It belongs to the
  // fixture and outlives the window.
  EXPECT_EQ(Only("close: quit"), (Lines{"close: quit requested", "close: quit requested"}));
  delete_sem(gone);
}

TEST_F(InputTest, ShowingAndActivatingMoveTheActiveWindow) {
  LogWindow* w1 = Open(Rect(10, 10, 59, 59), "one", {});
  EXPECT_TRUE(w1->IsActive());
  fLog.Clear();
  LogWindow* w2 = Open(Rect(100, 10, 149, 59), "two", {});
  Idle(w1);
  // Opening the second window takes the active state from the first without any call on the first.
  EXPECT_EQ(Only("one: activated"), (Lines{"one: activated 0"}));
  EXPECT_EQ(Only("two: activated"), (Lines{"two: activated 1"}));
  fLog.Clear();
  w1->Activate();
  Idle(w1);
  Idle(w2);
  EXPECT_EQ(Only("one: activated"), (Lines{"one: activated 1"}));
  EXPECT_EQ(Only("two: activated"), (Lines{"two: activated 0"}));
  EXPECT_TRUE(w1->IsActive());
  EXPECT_FALSE(w2->IsActive());
  // A click activates the window clicked.
  fLog.Clear();
  DisplayDriver::Click(w2, BPoint(3, 3));
  Idle(w2);
  EXPECT_EQ(Only("two: activated"), (Lines{"two: activated 1"}));
  Close(w2);
  Close(w1);
}

// A menu-like pop-up: opened while the button is held in its owner, it
// takes the mouse, gets the release, and never takes the focus.
TEST_F(InputTest, APopUpOpenedUnderTheMouseTakesItUntilTheRelease) {
  // Opens its pop-up from inside MouseDown, while the button is still held, and keeps pointers to
  // it and its view for the test to use.
  class Opener : public LogView {
   public:
    Opener(Log* log) : LogView(Rect(0, 0, 49, 49), "opener", log) {}
    void MouseDown(BPoint where) override {
      LogView::MouseDown(where);
      BPoint screen = ConvertToScreen(where);
      // The press at (10, 10) in the owner is (110, 110) on the screen, so the pop-up's frame runs
      // from (115, 115) to (164, 154), just large enough for the 50 by 40 item view.
      fPopUp = new LogWindow(BRect(screen.x + 5, screen.y + 5, screen.x + 54, screen.y + 44),
                             "popup", fLog, B_FLOATING_ALL_WINDOW_FEEL);
      fPopUp->SetLook(B_NO_BORDER_WINDOW_LOOK);
      fPopUp->SetFlags(B_AVOID_FOCUS | B_NOT_MOVABLE);
      fItems = new LogView(BRect(0, 0, 49, 39), "items", fLog);
      fItems->fCapture = true;
      fPopUp->AddChild(fItems);
      fPopUp->Show();
      // The menu takes the mouse as soon as it is up.
      BAutolock lock(fPopUp);
      // fCapture takes effect only in the view's own MouseDown, and this press went to the opener,
      // so the mask is set here by hand. The pop-up is already running after Show, hence the lock.
      fItems->SetMouseEventMask(B_POINTER_EVENTS);
    }
    LogWindow* fPopUp = nullptr;
    LogView* fItems = nullptr;
  };
  auto* opener = new Opener(&fLog);
  LogWindow* owner = Open(Rect(100, 100, 199, 199), "owner", {opener});
  fLog.Clear();
  DisplayDriver::MouseDown(owner, BPoint(10, 10));
  Idle(owner);
  // Read only after the owner is idle, when MouseDown has finished and set the pointer.
  LogWindow* popUp = opener->fPopUp;
  ASSERT_NE(popUp, nullptr);
  Idle(popUp);
  // The pop-up's top-left is at owner (15, 15); the events still come from
  // the owner's side of the desktop.
  DisplayDriver::MouseMoved(owner, BPoint(30, 25), B_PRIMARY_MOUSE_BUTTON);
  Idle(popUp);
  DisplayDriver::MouseUp(owner, BPoint(35, 30));
  Idle(popUp);
  Idle(owner);
  // Owner points less 15 each way: (30, 25) becomes (15, 10) and (35, 30) becomes (20, 15). The
  // release goes to the items and not to the opener, where the press began.
  EXPECT_EQ(Only("items"), (Lines{"items: moved 15,10 inside", "items: up 20,15"}));
  EXPECT_TRUE(Only("opener: up").empty());
  EXPECT_TRUE(Only("popup: activated").empty()) << "a pop-up never takes the focus";
  EXPECT_TRUE(owner->IsActive());
  Close(popUp);
  Close(owner);
}

TEST_F(InputTest, DraggedMessagesAreDroppedOnTheViewUnderTheRelease) {
  auto* source = new LogView(Rect(0, 0, 49, 49), "source", &fLog);
  auto* target = new LogView(Rect(10, 10, 59, 59), "target", &fLog);
  // Lives on the test's stack and is only borrowed by the source, so it must stay in scope until
  // the drag is over.
  BMessage payload('RULE');
  payload.AddInt32("rule", 0x1c1920);
  source->fDrag = &payload;
  // Capture lets the source hear the release far outside its window, as the "up" line checked at
  // the end shows.
  source->fCapture = true;
  LogWindow* from = Open(Rect(100, 100, 149, 149), "from", {source});
  LogWindow* to = Open(Rect(300, 100, 379, 179), "to", {target});
  fLog.Clear();
  // The drag leaves the source window; the points are the source's.
  DisplayDriver::MouseDown(from, BPoint(20, 20));
  Idle(from);
  DisplayDriver::MouseMoved(from, BPoint(225, 25), B_PRIMARY_MOUSE_BUTTON);
  Idle(from);
  Idle(to);
  DisplayDriver::MouseUp(from, BPoint(230, 30));
  Idle(from);
  Idle(to);
  // Source (225, 25) is (325, 125) on the screen, (25, 25) in the other window and (15, 15) in the
  // target, which starts at (10, 10). The release at (230, 30) becomes (20, 20) in the same way.
  EXPECT_EQ(Only("target"),
            (Lines{"target: moved 15,15 entered drag RULE", "target: dropped RULE at 20,20"}));
  EXPECT_EQ(Only("source: up"), (Lines{"source: up 230,30"}));
  Close(from);
  Close(to);
}

}  // namespace
