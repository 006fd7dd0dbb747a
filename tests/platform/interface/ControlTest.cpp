// Buttons and alerts, driven by injected clicks and keys.
#include "InterfaceTestSupport.h"

#include "app/Invoker.h"
#include "interface/Alert.h"
#include "interface/Button.h"
#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace itest;

namespace {

using Lines = std::vector<std::string>;

// Logs what reaches it, with the fields a control adds.
class TargetWindow : public BWindow {
 public:
  // The log is borrowed and has to outlive the window. Windows of one test share it, which is why
  // each line begins with the window's title.
  TargetWindow(BRect frame, const char* title, Log* log)
      : BWindow(frame, title, B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS), fLog(log) {}
  // Turns a message into one line holding just the fields it carries, such as "target: Altr when
  // from alter" for a click or "listener: ANSW which 0" for an alert's answer. Tests compare these
  // lines whole, so a missing or extra field shows up as a mismatch.
  void MessageReceived(BMessage* message) override {
    std::string line = std::string(Title()) + ": " + Code(message->what);
    int64 when = 0;
    void* source = nullptr;
    int32 which = -1;
    if (message->FindInt64("when", &when) == B_OK && when > 0) line += " when";
    if (message->FindPointer("source", &source) == B_OK) {
      // The name is read through the pointer, so the control that sent the message must still
      // exist when it is handled.
      auto* view = static_cast<BView*>(source);
      line +=
          std::string(" from ") + (view != nullptr && view->Name() != nullptr ? view->Name() : "?");
    }
    if (message->FindInt32("which", &which) == B_OK) line += " which " + std::to_string(which);
    fLog->Add(line);
    // Released after the line is logged, so a test woken by it finds the line there.
    if (fGot >= 0) release_sem(fGot);
    // Comes last because it blocks this thread until the alert is answered.
    if (message->what == 'GOAL') RunAlert();
  }
  // Asks a question from the window's own thread.
  void RunAlert() {
    auto* alert = new BAlert("question", "Go on?", "No", "Yes");
    // Stored before the semaphore is released, so whoever acquires it can read the pointer.
    fAlert.store(alert);
    release_sem(fAlertMade);
    int32 answer = alert->Go();
    fLog->Add(std::string(Title()) + ": answer " + std::to_string(answer));
  }
  Log* fLog;
  std::atomic<BAlert*> fAlert{nullptr};
  // Must be created before 'GOAL' is posted, as RunAlert releases it without a check.
  sem_id fAlertMade = -1;
  // Negative means nobody is waiting. It is atomic because the test sets it while the window's
  // thread may be reading it.
  std::atomic<sem_id> fGot{-1};
};

class ControlTest : public HeadlessTest {
 protected:
  // Returns once the window is shown and idle, so tests can read pixels or inject input straight
  // away. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  TargetWindow* Open(BRect frame, const char* title, std::initializer_list<BView*> views) {
    auto* w = new TargetWindow(frame, title, &fLog);
    for (BView* v : views)
      w->AddChild(v);
    w->Show();
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    return w;
  }
  // Call it when the windows have settled: a line logged between the copy and the clear would be
  // lost.
  Lines Take() {
    Lines l = fLog.Lines();
    fLog.Clear();
    return l;
  }
  Log fLog;
};

// A plain sum from 0 for black to 765 for white. Alpha does not count.
int Brightness(rgb_color c) { return c.red + c.green + c.blue; }

// The darkest pixel inside a rectangle of the window.
int Darkest(BWindow* w, BRect r) {
  // Starts at white, so an empty rectangle gives 765. Both edges of the rectangle are included.
  int darkest = 3 * 255;
  for (float y = r.top; y <= r.bottom; y++)
    for (float x = r.left; x <= r.right; x++)
      darkest = std::min(darkest, Brightness(DisplayDriver::PixelAt(w, BPoint(x, y))));
  return darkest;
}

TEST_F(ControlTest, AClickInsideTheButtonInvokesItOnce) {
  auto* button = new BButton(Rect(10, 10, 89, 41), "alter", "Alternate", new BMessage('Altr'));
  TargetWindow* w = Open(Rect(100, 100, 199, 159), "target", {button});
  // The button spans x 10 to 89, so 95 is just outside. Press and release must both be inside, and
  // the last row shows that dragging onto the button with the mouse held does not count as a
  // press.
  struct Case {
    BPoint down;
    BPoint up;
    bool invokes;
  } cases[] = {
      {BPoint(50, 25), BPoint(50, 25), true},
      {BPoint(50, 25), BPoint(70, 30), true},   // moved, but let go inside
      {BPoint(50, 25), BPoint(95, 25), false},  // let go outside: no
      {BPoint(95, 25), BPoint(50, 25), false},  // pressed outside: no
  };
  for (const Case& c : cases) {
    fLog.Clear();
    DisplayDriver::MouseDown(w, c.down);
    Idle(w);
    DisplayDriver::MouseMoved(w, c.up, B_PRIMARY_MOUSE_BUTTON);
    DisplayDriver::MouseUp(w, c.up);
    Idle(w);
    EXPECT_EQ(Take(), c.invokes ? Lines{"target: Altr when from alter"} : Lines{})
        << c.down.x << "," << c.down.y << " to " << c.up.x << "," << c.up.y;
  }
  Close(w);
}

TEST_F(ControlTest, APressedButtonLooksSunkenAndADisabledOneFadedAndDeaf) {
  auto* button = new BButton(Rect(10, 10, 89, 41), "press", "Randomize", new BMessage('Rand'));
  TargetWindow* w = Open(Rect(100, 100, 199, 159), "look", {button});
  BPoint face(15, 36);  // the face, away from the label
  rgb_color up = DisplayDriver::PixelAt(w, face);
  // Measured while the button is enabled and up, as the reference for the faded label.
  int labelInk = Darkest(w, Rect(20, 18, 80, 34));
  DisplayDriver::MouseDown(w, BPoint(50, 25));
  Idle(w);
  rgb_color down = DisplayDriver::PixelAt(w, face);
  EXPECT_LT(Brightness(down), Brightness(up)) << Describe(up) << " " << Describe(down);
  {
    // A button's value is on just while it is held down, so it has to be read before the release
    // below.
    BAutolock lock(w);
    EXPECT_EQ(button->Value(), B_CONTROL_ON);
  }
  DisplayDriver::MouseUp(w, BPoint(50, 25));
  Idle(w);
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, face), up));
  {
    BAutolock lock(w);
    button->SetEnabled(false);
  }
  Idle(w);
  // The margin of 100 is on the summed scale up to 765, about 33 per component, so a slight change
  // of shade is not enough.
  EXPECT_GT(Darkest(w, Rect(20, 18, 80, 34)), labelInk + 100) << "the label fades";
  // The press and release above invoked the button. That line must go, or the final check for
  // silence would fail.
  fLog.Clear();
  DisplayDriver::Click(w, BPoint(50, 25));
  {
    BAutolock lock(w);
    button->MakeFocus(true);
    // A disabled button refuses the focus, so the space typed next has no button to act on.
    EXPECT_FALSE(button->IsFocus());
  }
  DisplayDriver::TypeKey(w, " ");
  Idle(w);
  EXPECT_TRUE(Take().empty());
  Close(w);
}

TEST_F(ControlTest, SpaceAndEnterInvokeTheFocusedButtonAndEnterTheDefaultOne) {
  auto* plain = new BButton(Rect(10, 10, 89, 41), "plain", "Cancel", new BMessage('Cncl'));
  auto* ok = new BButton(Rect(100, 10, 179, 41), "ok", "OK", new BMessage('OkOk'));
  // Takes the focus without being a control, so Enter can pass on to the default button, while a
  // space has nothing to press.
  auto* other = new BView(Rect(0, 50, 50, 60), "other", B_FOLLOW_NONE, B_NAVIGABLE);
  TargetWindow* w = Open(Rect(100, 100, 299, 179), "keys", {plain, ok, other});
  {
    BAutolock lock(w);
    ok->MakeDefault(true);
    EXPECT_EQ(w->DefaultButton(), ok);
  }
  struct Case {
    BView* focus;
    const char* key;
    Lines expected;
  } cases[] = {
      {plain, " ", {"keys: Cncl when from plain"}},
      {plain, "\n", {"keys: Cncl when from plain"}},  // a focused button takes its Enter
      {other, "\n", {"keys: OkOk when from ok"}},
      {nullptr, "\n", {"keys: OkOk when from ok"}},
      {other, " ", {}},
  };
  for (const Case& c : cases) {
    {
      BAutolock lock(w);
      if (c.focus != nullptr) {
        c.focus->MakeFocus(true);
      } else if (w->CurrentFocus() != nullptr) {
        // The focus stays from one row to the next, so a row without focus has to take it away
        // explicitly.
        w->CurrentFocus()->MakeFocus(false);
      }
    }
    fLog.Clear();
    DisplayDriver::TypeKey(w, c.key);
    Idle(w);
    EXPECT_EQ(Take(), c.expected) << (c.focus != nullptr ? c.focus->Name() : "none") << " '"
                                  << c.key << "'";
  }
  {
    BAutolock lock(w);
    // The focus is on the plain view again, so Enter can reach nothing but the default button,
    // which is now disabled.
    ok->SetEnabled(false);
    other->MakeFocus(true);
  }
  DisplayDriver::TypeKey(w, "\n");
  Idle(w);
  EXPECT_TRUE(Take().empty()) << "a disabled default button stays quiet";
  Close(w);
}

TEST_F(ControlTest, ATargetElsewhereGetsTheMessageAndTheFocusShows) {
  auto* button = new BButton(Rect(10, 10, 89, 41), "far", "Send", new BMessage('Send'));
  TargetWindow* elsewhere = Open(Rect(300, 100, 349, 149), "elsewhere", {});
  TargetWindow* w = Open(Rect(100, 100, 199, 159), "home", {button});
  auto navigationPixels = [&] {
    return CountPixels(w, BRect(10, 10, 89, 41), ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  };
  // A baseline of zero, so that pixels of this colour found later must come from the focus mark.
  EXPECT_EQ(navigationPixels(), 0);
  {
    BAutolock lock(w);
    EXPECT_EQ(button->SetTarget(BMessenger(elsewhere)), B_OK);
    button->MakeFocus(true);
  }
  Idle(w);
  EXPECT_GT(navigationPixels(), 5) << "a focus mark under the label";
  fLog.Clear();
  DisplayDriver::Click(w, BPoint(50, 25));
  // The order matters. The button's window has to handle the click and send the message before it
  // makes sense to wait for the receiver, which might otherwise seem idle too early.
  Idle(w);
  Idle(elsewhere);
  EXPECT_EQ(Take(), (Lines{"elsewhere: Send when from far"}));
  Close(w);
  Close(elsewhere);
}

// Runs Go() on a thread of its own, as the display's engine does.
struct AlertRun {
  // Has to stay the first member: the tests fill it with run{{...}} and leave the others at their
  // defaults, which they then change before calling Start.
  const char* buttons[3];
  button_width width = B_WIDTH_AS_USUAL;
  button_spacing spacing = B_EVEN_SPACING;
  alert_type type = B_INFO_ALERT;
  const char* text = "Can not allocate memory for bitmap";
  char escapeFor = -1;
  std::atomic<BAlert*> alert{nullptr};
  sem_id made = create_sem(0, "alert made");
  // -2 means that Go() has not returned. It is no button's index, so a test can tell an open alert
  // from an answered one.
  std::atomic<int32> result{-2};
  thread_id thread = -1;

  // Returns with the alert on screen and idle, ready for input. The thread keeps a pointer to this
  // object, so the object must live until the thread has ended, which Finish waits for.
  void Start() {
    thread = spawn_thread(
        [](void* data) -> status_t {
          auto* run = static_cast<AlertRun*>(data);
          auto* a = new BAlert("ERROR", run->text, run->buttons[0], run->buttons[1],
                               run->buttons[2], run->width, run->spacing, run->type);
          // Set before the alert is announced, so the first key a test sends already finds the
          // shortcut.
          if (run->escapeFor >= 0) a->SetShortcut(run->escapeFor, B_ESCAPE);
          run->alert.store(a);
          release_sem(run->made);
          // Blocks this thread until a button is chosen, so the alert has to be announced before
          // this call and not after it.
          run->result.store(a->Go());
          return B_OK;
        },
        "alert caller", B_NORMAL_PRIORITY, this);
    resume_thread(thread);
    // Until this returns the alert pointer may still be null.
    acquire_sem(made);
    EXPECT_TRUE(DisplayDriver::WaitForIdle(alert.load()));
  }
  // Waits for Go() to return, so the alert must have been answered first or this blocks for good.
  // The semaphore can be deleted here because the thread that releases it has ended.
  int32 Finish() {
    status_t exitValue = B_OK;
    wait_for_thread(thread, &exitValue);
    delete_sem(made);
    return result.load();
  }
  // Goes through screen coordinates to get from the button's own system to the alert's, where
  // clicks are injected. Call it while the alert is open. An index without a button gives an
  // invalid rectangle.
  BRect ButtonFrame(int32 index) {
    BAlert* a = alert.load();
    BAutolock lock(a);
    BButton* b = a->ButtonAt(index);
    return b != nullptr ? a->ConvertFromScreen(b->ConvertToScreen(b->Bounds())) : BRect();
  }
};

BPoint Middle(BRect r) {
  // Rounds to a whole pixel: edges 10 and 89 give 49.5, which becomes 50.
  return BPoint(std::round((r.left + r.right) / 2), std::round((r.top + r.bottom) / 2));
}

TEST_F(ControlTest, AnAlertReturnsTheIndexOfTheButtonClicked) {
  // An answer ends the alert, so each index needs a new one.
  for (int32 index = 0; index < 3; index++) {
    AlertRun run{{"Cancel", "Don't save", "Save"}};
    run.Start();
    BRect frame = run.ButtonFrame(index);
    ASSERT_TRUE(frame.IsValid());
    DisplayDriver::Click(run.alert.load(), Middle(frame));
    EXPECT_EQ(run.Finish(), index);
  }
}

TEST_F(ControlTest, KeysAnswerAnAlertThroughItsShortcutsAndItsDefaultButton) {
  // The second number is the button that gets Escape as its shortcut, or -1 for none. Enter goes
  // to the default button, the last one, hence 2 with three buttons and 0 with one.
  struct Case {
    const char* buttons[3];
    char escapeFor;
    const char* key;
    int32 expected;
  } cases[] = {
      {{"Cancel", "Don't save", "Save"}, 0, "\x1b", 0},
      {{"Cancel", "Don't save", "Save"}, 1, "\x1b", 1},
      {{"Cancel", "Don't save", "Save"}, 0, "\n", 2},
      {{"OK", nullptr, nullptr}, -1, "\x1b", 0},  // a lone button answers Escape too
      {{"OK", nullptr, nullptr}, -1, "\n", 0},
  };
  for (const Case& c : cases) {
    AlertRun run{{c.buttons[0], c.buttons[1], c.buttons[2]}};
    run.escapeFor = c.escapeFor;
    run.Start();
    // Had this key answered the alert, Go() would have returned before the real key arrived.
    DisplayDriver::KeyDown(run.alert.load(), "x");  // not a shortcut: ignored
    DisplayDriver::KeyDown(run.alert.load(), c.key);
    EXPECT_EQ(run.Finish(), c.expected) << "key " << int(c.key[0]);
  }
}

// Without a button to cancel, Escape answers nothing: the question stays
// until the user picks one of its answers.
TEST_F(ControlTest, EscapeLeavesAnAlertWithoutACancelButtonOpen) {
  AlertRun run{{"Discard", "Recover", nullptr}};
  run.Start();
  DisplayDriver::KeyDown(run.alert.load(), "\x1b");
  // Gives the alert time to handle the Escape. Without the wait, the result could still be -2 just
  // because the key had not been looked at.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(run.alert.load()));
  EXPECT_EQ(run.result.load(), -2) << "Escape answered the alert";
  // Enter picks the default button, index 1. It also lets the waiting thread end, which Finish
  // depends on.
  DisplayDriver::KeyDown(run.alert.load(), "\n");
  EXPECT_EQ(run.Finish(), 1);
}

TEST_F(ControlTest, ButtonWidthsAndSpacingFollowTheAlertsSettings) {
  struct Case {
    button_width width;
    button_spacing spacing;
  } cases[] = {{B_WIDTH_AS_USUAL, B_EVEN_SPACING},
               {B_WIDTH_FROM_LABEL, B_EVEN_SPACING},
               {B_WIDTH_FROM_WIDEST, B_EVEN_SPACING},
               {B_WIDTH_AS_USUAL, B_OFFSET_SPACING}};
  for (const Case& c : cases) {
    AlertRun run{{"OK", "Cancel", "Don't save"}};
    run.width = c.width;
    run.spacing = c.spacing;
    run.Start();
    BRect f[3] = {run.ButtonFrame(0), run.ButtonFrame(1), run.ButtonFrame(2)};
    // The frame adds 2 on both sides, so 4 is taken off to compare the default button's face with
    // the others.
    float w[3] = {f[0].Width(), f[1].Width(), f[2].Width() - 4};  // the default has a frame of 2
    EXPECT_LT(f[0].right, f[1].left);
    EXPECT_LT(f[1].right, f[2].left);
    switch (c.width) {
      case B_WIDTH_AS_USUAL:
        // The usual width is a minimum: the short "OK" gets exactly 75, and a longer label may
        // widen its button.
        EXPECT_EQ(w[0], 75);
        EXPECT_GE(w[2], 75);
        break;
      case B_WIDTH_FROM_LABEL:
        // Sized by label, the buttons grow in the order "OK", "Cancel", "Don't save", and the
        // first is below the usual minimum.
        EXPECT_LT(w[0], 75);
        EXPECT_LT(w[0], w[1]);
        EXPECT_LT(w[1], w[2]);
        break;
      default:
        EXPECT_EQ(w[0], w[1]);
        EXPECT_EQ(w[1], w[2]);
        break;
    }
    // The gaps are taken between the outer frames, with the default button's extra frame included.
    float gap01 = f[1].left - f[0].right;
    float gap12 = f[2].left - f[1].right - 0;
    if (c.spacing == B_EVEN_SPACING) {
      EXPECT_EQ(gap01, gap12);
    } else {
      // If the last two buttons were 10 apart, the first would have to be more than 30 away.
      EXPECT_GT(gap01, 3 * gap12) << "the first button stands apart";
    }
    {
      BAlert* a = run.alert.load();
      BAutolock lock(a);
      EXPECT_TRUE(a->ButtonAt(2)->IsDefault());
      EXPECT_FALSE(a->ButtonAt(0)->IsDefault());
      EXPECT_TRUE(a->IsModal());
    }
    DisplayDriver::KeyDown(run.alert.load(), "\n");
    EXPECT_EQ(run.Finish(), 2);
  }
}

TEST_F(ControlTest, EachAlertTypeDrawsItsIconAndLongTextWraps) {
  // Counts matching pixels in the 32 by 32 square where the icon is drawn, with its top left
  // corner at (18, 8).
  auto count = [](BAlert* a, auto match) {
    int n = 0;
    for (float y = 8; y < 40; y++)
      for (float x = 18; x < 50; x++)
        n += match(DisplayDriver::PixelAt(a, BPoint(x, y))) ? 1 : 0;
    return n;
  };
  // The three tests exclude each other: red needs little green and yellow a lot, and both need
  // little blue. No pixel is counted for two colours.
  auto red = [](rgb_color c) { return c.red > 180 && c.green < 80 && c.blue < 80; };
  auto yellow = [](rgb_color c) { return c.red > 200 && c.green > 160 && c.blue < 60; };
  auto blue = [](rgb_color c) { return c.blue > 150 && c.red < 100; };
  struct Case {
    alert_type type;
    int red, yellow, blue;  // which colours must show (1) or not (0)
  } cases[] = {{B_EMPTY_ALERT, 0, 0, 0},
               {B_INFO_ALERT, 0, 0, 1},
               {B_WARNING_ALERT, 0, 1, 0},
               {B_STOP_ALERT, 1, 0, 0},
               {B_IDEA_ALERT, 0, 1, 0}};
  for (const Case& c : cases) {
    AlertRun run{{"OK", nullptr, nullptr}};
    run.type = c.type;
    run.Start();
    BAlert* a = run.alert.load();
    // Checks both directions at once: a colour that should show needs more than 40 of the 1024
    // pixels, and one that should not may have up to 40 stray ones.
    EXPECT_EQ(count(a, red) > 40, c.red == 1) << "type " << c.type;
    EXPECT_EQ(count(a, yellow) > 40, c.yellow == 1) << "type " << c.type;
    EXPECT_EQ(count(a, blue) > 40, c.blue == 1) << "type " << c.type;
    // This point lies left of the icon and below it, so it shows the stripe along the edge, or the
    // plain background for a type without an icon.
    bool stripe =
        !Same(DisplayDriver::PixelAt(a, BPoint(3, 60)), ui_color(B_PANEL_BACKGROUND_COLOR));
    EXPECT_EQ(stripe, c.type != B_EMPTY_ALERT);
    DisplayDriver::KeyDown(a, "\n");
    EXPECT_EQ(run.Finish(), 0);
  }
  AlertRun shortText{{"OK", nullptr, nullptr}};
  shortText.text = "Short.";
  shortText.Start();
  // Read before the key is sent, while the alert is still open.
  float shortHeight = shortText.alert.load()->Bounds().Height();
  DisplayDriver::KeyDown(shortText.alert.load(), "\n");
  shortText.Finish();
  AlertRun longText{{"OK", nullptr, nullptr}};
  longText.text =
      "This rule list has unsaved changes. Closing the window now throws them away; saving keeps "
      "them "
      "in the file it came from.\nDo you want to save?";
  longText.Start();
  float longHeight = longText.alert.load()->Bounds().Height();
  DisplayDriver::KeyDown(longText.alert.load(), "\n");
  longText.Finish();
  // A margin of 30 calls for real extra lines of text and not just a rounding difference.
  EXPECT_GT(longHeight, shortHeight + 30);
}

TEST_F(ControlTest, AWindowWaitingInGoStillRedrawsAndGetsTheAnswer) {
  auto* view = new ColorView(Rect(0, 0, 49, 49), "waiting", kRed);
  TargetWindow* w = Open(Rect(100, 100, 149, 149), "caller", {view});
  w->fAlertMade = create_sem(0, "alert made");
  {
    // One lock covers the new colour, the redraw request and the message, so the window's thread
    // cannot start on any of them before the others are in place.
    BAutolock lock(w);
    view->SetColor(kGreen);
    view->Invalidate();
    w->PostMessage('GOAL');
  }
  // The limit is in microseconds, so 10 seconds. The test fails then instead of hanging if no
  // alert appears.
  ASSERT_EQ(acquire_sem_etc(w->fAlertMade, 1, B_RELATIVE_TIMEOUT, 10000000), B_OK);
  BAlert* alert = w->fAlert.load();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(alert));
  // The caller is blocked in Go(), and yet its view shows the new colour.
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(10, 10)), kGreen));
  // Shows that the alert was still unanswered when the pixel was read, so the redraw happened
  // during the wait.
  EXPECT_EQ(fLog.Count("caller: answer 1"), 0);
  DisplayDriver::KeyDown(alert, "\n");
  // The window is idle once RunAlert has returned from Go() and logged the answer, so the line can
  // be counted.
  Idle(w);
  EXPECT_EQ(fLog.Count("caller: answer 1"), 1);
  delete_sem(w->fAlertMade);
  Close(w);
}

TEST_F(ControlTest, AnAsynchronousAlertSendsTheAnswerToItsInvoker) {
  TargetWindow* w = Open(Rect(100, 100, 149, 149), "listener", {});
  // Serves just to hold the alert, its semaphore and the thread. Start is not used, and the button
  // names given here are not read, because the thread below makes its own alert.
  AlertRun run{{"No", "Yes", nullptr}};
  // Go(invoker) returns at once; the thread ends before the answer.
  std::pair<AlertRun*, BWindow*> args{&run, w};
  run.thread = spawn_thread(
      [](void* data) -> status_t {
        auto* pair = static_cast<std::pair<AlertRun*, BWindow*>*>(data);
        auto* a = new BAlert("async", "Replace?", "No", "Yes");
        pair->first->alert.store(a);
        // With an invoker the call does not wait, so the semaphore can be released after it. In
        // AlertRun::Start it has to come before.
        a->Go(new BInvoker(new BMessage('ANSW'), pair->second));
        release_sem(pair->first->made);
        return B_OK;
      },
      "async caller", B_NORMAL_PRIORITY, &args);
  resume_thread(run.thread);
  acquire_sem(run.made);
  status_t exitValue = B_OK;
  // The thread is gone before the click, so the answer cannot depend on it. The wait also keeps
  // the arguments on this stack valid for as long as the thread uses them.
  wait_for_thread(run.thread, &exitValue);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(run.alert.load()));
  fLog.Clear();
  // Created after the setup, so it is released by the answer and not by a message handled earlier.
  w->fGot = create_sem(0, "answer got");
  DisplayDriver::Click(run.alert.load(), Middle(run.ButtonFrame(0)));
  // The answer travels from the alert's thread to the listener.
  ASSERT_EQ(acquire_sem_etc(w->fGot, 1, B_RELATIVE_TIMEOUT, 10000000), B_OK);
  // The answer carries the index of the button, and neither a time nor a source as a control's
  // message does.
  EXPECT_EQ(Take(), (Lines{"listener: ANSW which 0"}));
  delete_sem(w->fGot);
  // Finish would delete this, but it is not called here.
  delete_sem(run.made);
  Close(w);
}

}  // namespace
