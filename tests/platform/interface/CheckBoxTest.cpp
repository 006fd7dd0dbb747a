// The check box and the fields every control's invocation carries.
#include "RecordingWindow.h"

#include "interface/CheckBox.h"
#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

using namespace itest;

namespace {

// Drives a check box in a headless window with injected mouse and key events, then compares the
// messages the window collected, the box's value and its pixels with what is expected. A step
// injects input, lets the window go idle and takes the messages, because the window works on its
// own thread. Direct calls on the box are made under the window's lock, which is released before
// more input is injected.
class CheckBoxTest : public HeadlessTest {};

TEST_F(CheckBoxTest, AClickReleasedInsideTogglesAndInvokesOnceWithTheControlsFields) {
  auto* box =
      new BCheckBox(Rect(10, 10, 159, 29), "flash", "Avoid screen flashing", new BMessage('CbP:'));
  RecordingWindow* w = OpenWith(Rect(100, 100, 299, 159), {box});
  // Starting from off, the rows give 1, 0, no change, no change, 1. The two refused clicks come
  // while the box is off, so the last row must turn it on again. Had either of them toggled
  // silently, the order would break.
  struct Case {
    BPoint down;
    BPoint up;
    int32 after;  // the value afterwards; -1: nothing sent
  } cases[] = {
      {BPoint(15, 20), BPoint(15, 20), 1},
      {BPoint(80, 20), BPoint(120, 25), 0},   // on the label, moved, let go inside
      {BPoint(15, 20), BPoint(180, 20), -1},  // let go outside: no
      {BPoint(15, 20), BPoint(15, 40), -1},
      {BPoint(15, 20), BPoint(15, 20), 1},
  };
  // Holds the last value that was sent, so a refused click is checked against the state before it
  // and not merely for silence.
  int32 value = 0;
  for (const auto& c : cases) {
    // Taken before the press, so the message's "when" must lie between this time and the time of
    // the check.
    bigtime_t before = system_time();
    DisplayDriver::MouseDown(w, c.down);
    DisplayDriver::MouseMoved(w, c.up, B_PRIMARY_MOUSE_BUTTON);
    DisplayDriver::MouseUp(w, c.up);
    Idle(w);
    std::vector<BMessage> got = w->Take();
    SCOPED_TRACE(testing::Message() << c.down.x << " to " << c.up.x << "," << c.up.y);
    if (c.after < 0) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 1U);
      EXPECT_EQ(got[0].what, static_cast<uint32>('CbP:'));
      EXPECT_EQ(Int32Field(got[0], "be:value"), c.after);
      int64 when = 0;
      EXPECT_EQ(got[0].FindInt64("when", &when), B_OK);
      EXPECT_GE(when, before);
      EXPECT_LE(when, system_time());
      void* source = nullptr;
      EXPECT_EQ(got[0].FindPointer("source", &source), B_OK);
      EXPECT_EQ(source, box);
      value = c.after;
    }
    // The lock ends with the loop body, before the next click is injected.
    BAutolock lock(w);
    EXPECT_EQ(box->Value(), value);
  }
  Close(w);
}

TEST_F(CheckBoxTest, InvokingReplacesFieldsTheModelMessageAlreadyHas) {
  auto* model = new BMessage('Mdl ');
  // These two fields clash with the ones the control adds itself, while "own" does not and must
  // come through untouched.
  model->AddInt32("be:value", 77);
  model->AddInt64("when", 5);
  model->AddInt32("own", 3);
  auto* box = new BCheckBox(Rect(10, 10, 109, 29), "box", "Box", model);
  RecordingWindow* w = OpenWith(Rect(100, 100, 299, 159), {box});
  DisplayDriver::Click(w, BPoint(15, 20));
  Idle(w);
  std::vector<BMessage> got = w->Take();
  ASSERT_EQ(got.size(), 1U);
  type_code type = 0;
  int32 count = 0;
  // A count of 1 tells replacing from appending: an added second entry would leave 77 at index 0
  // and give a count of 2.
  ASSERT_EQ(got[0].GetInfo("be:value", &type, &count), B_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Int32Field(got[0], "be:value"), 1);
  ASSERT_EQ(got[0].GetInfo("when", &type, &count), B_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Int32Field(got[0], "own"), 3);
  {
    // The invocation has to fill in a copy. If it wrote into the model, 77 would have become 1
    // here.
    BAutolock lock(w);
    EXPECT_EQ(Int32Field(*box->Message(), "be:value"), 77) << "the model stays as it was";
  }
  Close(w);
}

TEST_F(CheckBoxTest, SpaceAndEnterToggleOnlyWithTheFocusAndOnlyWhenEnabled) {
  auto* box = new BCheckBox(Rect(10, 10, 109, 29), "sync", "Synchronize", new BMessage('Auto'));
  RecordingWindow* w = OpenWith(Rect(100, 100, 299, 159), {box});
  struct Case {
    bool focus;
    bool enabled;
    const char* key;
    int32 after;  // -1: nothing sent
  } cases[] = {
      {true, true, " ", 1},   {true, true, "\n", 0},  {true, true, "x", -1},
      {false, true, " ", -1}, {true, false, " ", -1},
  };
  int32 value = 0;
  for (const auto& c : cases) {
    {
      BAutolock lock(w);
      // The enabled state is set first, so in the last row the focus is requested for a box that
      // is already disabled.
      box->SetEnabled(c.enabled);
      box->MakeFocus(c.focus);
    }
    DisplayDriver::TypeKey(w, c.key);
    Idle(w);
    std::vector<BMessage> got = w->Take();
    SCOPED_TRACE(testing::Message()
                 << "'" << c.key << "' focus " << c.focus << " enabled " << c.enabled);
    if (c.after < 0) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 1U);
      EXPECT_EQ(Int32Field(got[0], "be:value"), c.after);
      value = c.after;
    }
    // After the first two rows the value is back at 0, and the three silent rows must leave it
    // there.
    BAutolock lock(w);
    EXPECT_EQ(box->Value(), value);
  }
  Close(w);
}

TEST_F(CheckBoxTest, TheMarkShowsInTheBoxAndTheLabelRightOfIt) {
  auto* box = new BCheckBox(Rect(10, 10, 159, 29), "look", "Synchronize", new BMessage('Auto'));
  RecordingWindow* w = OpenWith(Rect(100, 100, 299, 159), {box});
  BRect frame;
  {
    BAutolock lock(w);
    // BoxFrame is in the view's coordinates. The view sits at (10, 10), so this shift makes it fit
    // the window coordinates used for reading pixels.
    frame = box->BoxFrame().OffsetByCopy(10, 10);
  }
  // Leaves out the box's border, so that any ink found inside belongs to the mark.
  BRect inside = frame.InsetByCopy(3, 3);
  EXPECT_TRUE(InkColumns(w, inside).empty()) << "unchecked: the box is empty";
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(frame.left + 3, frame.top + 3)), kWhite));
  std::vector<float> label = InkColumns(w, Rect(frame.right + 1, 10, 159, 29));
  ASSERT_FALSE(label.empty());
  // The first inked column is the label's left edge, which must start 3 to 8 pixels right of the
  // box.
  EXPECT_GE(label.front(), frame.right + 3);
  EXPECT_LE(label.front(), frame.right + 8);
  EXPECT_TRUE(InkColumns(w, Rect(0, 0, frame.left - 1, 40)).empty()) << "nothing left of the box";

  {
    BAutolock lock(w);
    box->SetValue(B_CONTROL_ON);
  }
  Idle(w);
  // The cast drops the fraction: an inner width of 9 gives 6.3, so at least 6 columns need ink.
  EXPECT_GE(InkColumns(w, inside).size(), static_cast<size_t>(inside.Width() * 0.7F))
      << "checked: a tick across the box";

  auto focusPixels = [&] {
    return CountPixels(w, BRect(frame.right + 1, 10, 159, 29),
                       ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  };
  // Zero before the focus is given means the pixels counted later come from the focus mark and not
  // from the label's text.
  EXPECT_EQ(focusPixels(), 0);
  {
    BAutolock lock(w);
    box->MakeFocus(true);
  }
  Idle(w);
  EXPECT_GT(focusPixels(), 20) << "the focus marks the label";
  Close(w);
}

}  // namespace
