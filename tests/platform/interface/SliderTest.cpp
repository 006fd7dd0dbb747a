// The slider: dragging, the keyboard, limits, and what it draws.
#include "RecordingWindow.h"

#include "interface/Slider.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace itest;

namespace {

// Drives a slider in a recording window and compares its value, the messages it sends and its
// pixels with results worked out here. MakeSlider sets up the slider, OpenWith shows it, and input
// in window coordinates follows; after Idle, Take hands over the messages that came in. The
// slider's own frames are in view coordinates, so they are shifted by this offset before they are
// used for the pointer or for pixels. Calls on the attached slider are made under the window's
// lock.
constexpr BPoint kAt(10, 10);  // the slider's place in the window

class SliderTest : public HeadlessTest {
 protected:
  // A 0..100 slider with a modification message, as the program uses it.
  BSlider* MakeSlider() {
    // The height of 59 is more than the slider needs: attaching cuts it down, so frames are to be
    // read only after the window is open.
    auto* s = new BSlider(Rect(kAt.x, kAt.y, kAt.x + 250, kAt.y + 59), "speed", "Speed",
                          new BMessage('CbP4'), 0, 100);
    s->SetModificationMessage(new BMessage('Modi'));
    s->SetHashMarks(B_HASH_MARKS_TOP);
    s->SetHashMarkCount(11);
    s->SetLimitLabels("Slow", "Fast");
    return s;
  }
  // The bar's frame in the window.
  BRect Bar(BWindow* w, BSlider* s) {
    // The slider belongs to the window's thread once attached, so even reading its frame takes the
    // lock.
    BAutolock lock(w);
    return s->BarFrame().OffsetByCopy(kAt.x, kAt.y);
  }
};

// The value under a window x, by the rule: the thumb's centre runs over
// the bar's inside, min at its first pixel, max at its last.
int32 Expected(BRect bar, float x) {
  // The inside runs from left + 1 to right - 1, which is Width() - 2 long. So left + 1 gives 0,
  // right - 1 gives 100, and the middle 50.
  double v = (x - bar.left - 1) * 100.0 / (bar.Width() - 2);
  // Cut to 0..100 before rounding, so a pointer past either end gives the limit there.
  return static_cast<int32>(std::lround(std::fmin(std::fmax(v, 0), 100)));
}

TEST_F(SliderTest, ADragSendsChangesWhileMovingAndOneInvocationOnRelease) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  BRect bar = Bar(w, s);
  float y = std::floor((bar.top + bar.bottom) / 2);
  // The first case stays on one place for two moves, and its release is where the last move was:
  // neither may send a change.
  struct Case {
    float press;
    std::vector<float> moves;
    BPoint release;
  } cases[] = {
      {bar.left + 1 + 0.5F * (bar.Width() - 2),
       {bar.left + 60, bar.left + 60, bar.left + 90},
       BPoint(bar.left + 90, y)},
      // Let go far outside the view: still exactly one invocation.
      {bar.left + 30, {bar.left + 120, bar.right + 40}, BPoint(bar.right + 40, y + 80)},
      {bar.left + 30, {bar.left - 50}, BPoint(bar.left - 50, y - 60)},
  };
  // Kept across the cases, as the slider keeps its value: a press is compared with where the last
  // drag ended. It starts at 0, the slider's minimum.
  int32 value = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at " << c.press);
    std::vector<int32> changes;
    // Notes a change message only when the value really differs from the last one.
    auto note = [&](float x) {
      int32 v = Expected(bar, x);
      if (v != value) changes.push_back(v);
      value = v;
    };
    DisplayDriver::MouseDown(w, BPoint(c.press, y));
    // The press alone already takes the thumb to the pointer.
    note(c.press);
    for (float x : c.moves) {
      DisplayDriver::MouseMoved(w, BPoint(x, y), B_PRIMARY_MOUSE_BUTTON);
      // Moves that queue up behind each other are merged into the newest;
      // each one here is to be seen.
      Idle(w);
      note(x);
    }
    DisplayDriver::MouseUp(w, c.release);
    note(c.release.x);
    Idle(w);
    std::vector<BMessage> got = w->Take();
    // One message for each change and one for the release. In the last case the press and the move
    // to 0 are two changes and the release adds none, so three messages come.
    ASSERT_EQ(got.size(), changes.size() + 1);
    for (size_t i = 0; i < changes.size(); i++) {
      EXPECT_EQ(got[i].what, static_cast<uint32>('Modi'));
      EXPECT_EQ(Int32Field(got[i], "be:value"), changes[i]);
    }
    // The invocation comes after all changes and carries the final value.
    EXPECT_EQ(got.back().what, static_cast<uint32>('CbP4'));
    EXPECT_EQ(Int32Field(got.back(), "be:value"), value);
    BAutolock lock(w);
    EXPECT_EQ(s->Value(), value);
  }
  Close(w);
}

TEST_F(SliderTest, KeysStepJumpAndInvokeOnceEachButSpaceAndEnterDoNothing) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  {
    BAutolock lock(w);
    s->SetValue(50);
    // Not a divisor of 100, so steps cannot be mistaken for the default or for jumps: 50, 57, 64.
    s->SetKeyIncrementValue(7);
    s->MakeFocus(true);
  }
  // TypeKey is given the key as a string, so each key code gets a closing zero.
  const char left[] = {B_LEFT_ARROW, 0}, right[] = {B_RIGHT_ARROW, 0}, up[] = {B_UP_ARROW, 0},
             down[] = {B_DOWN_ARROW, 0}, home[] = {B_HOME, 0}, end[] = {B_END, 0};
  struct Case {
    const char* key;
    int32 after;
    bool invokes;
  } cases[] = {
      {right, 57, true}, {up, 64, true},    {left, 57, true}, {down, 50, true},
      {" ", 50, false},  {"\n", 50, false}, {end, 100, true}, {right, 100, true},
      {home, 0, true},   {down, 0, true},   {right, 7, true},
  };
  for (const auto& c : cases) {
    // The value before the key decides how many messages are due.
    int32 before;
    {
      BAutolock lock(w);
      before = s->Value();
    }
    DisplayDriver::TypeKey(w, c.key);
    Idle(w);
    std::vector<BMessage> got = w->Take();
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key[0]) << " from " << before);
    // A key that moves the value sends a change and an invocation. One that is stopped at a limit,
    // such as right at 100 or down at 0, still invokes, so one message comes; space and Enter send
    // none.
    size_t expected = c.invokes ? (c.after != before ? 2 : 1) : 0;
    ASSERT_EQ(got.size(), expected);
    if (expected == 2) {
      EXPECT_EQ(got[0].what, static_cast<uint32>('Modi'));
    }
    if (expected > 0) {
      EXPECT_EQ(got.back().what, static_cast<uint32>('CbP4'));
      EXPECT_EQ(Int32Field(got.back(), "be:value"), c.after);
    }
    BAutolock lock(w);
    EXPECT_EQ(s->Value(), c.after);
  }
  Close(w);
}

TEST_F(SliderTest, ValuesAndPositionsStayWithinTheLimitsAndSendNothing) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  // Values are cut to 0..100, and the position is the value's share of that range: 25 gives 0.25.
  // The int32 extremes must not overflow on the way.
  struct Case {
    int32 set;
    int32 value;
    float position;
  } cases[] = {{150, 100, 1}, {-5, 0, 0}, {25, 25, 0.25F}, {INT32_MAX, 100, 1}, {INT32_MIN, 0, 0}};
  for (const auto& c : cases) {
    BAutolock lock(w);
    s->SetValue(c.set);
    EXPECT_EQ(s->Value(), c.value) << c.set;
    EXPECT_FLOAT_EQ(s->Position(), c.position) << c.set;
  }
  {
    BAutolock lock(w);
    s->SetPosition(0.5F);
    EXPECT_EQ(s->Value(), 50);
    // A position beyond 1 counts as 1.
    s->SetPosition(7);
    EXPECT_EQ(s->Value(), 100);
    // NaN fails every comparison, so plain clamping could let it through; here it has to end at
    // the minimum.
    s->SetPosition(std::nanf(""));
    EXPECT_EQ(s->Value(), 0);
    s->SetValue(30);
    EXPECT_EQ(s->ValueForPoint(BPoint(std::nanf(""), 0)), 30) << "a pointer nowhere leaves it";
    int32 lo = -1, hi = -1;
    s->GetLimits(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
  }
  // Lets anything queued arrive first, so that the empty result shows that setting values from
  // code sends nothing.
  Idle(w);
  EXPECT_TRUE(w->Take().empty());

  // Limits given the wrong way round, or equal, leave a slider that works.
  auto* flat = new BSlider(Rect(0, 0, 100, 40), "flat", nullptr, new BMessage('Flat'), 20, 10);
  // The span of these limits does not fit in an int32, yet both ends must be reached exactly. This
  // slider and the flat one never join a window, so they need no lock and are deleted here.
  auto* big = new BSlider(Rect(0, 0, 100, 40), "big", nullptr, nullptr, INT32_MIN, INT32_MAX);
  int32 lo = 0, hi = 0;
  flat->GetLimits(&lo, &hi);
  EXPECT_EQ(lo, 20);
  // A maximum below the minimum is raised to it, leaving the single value 20.
  EXPECT_EQ(hi, 20);
  EXPECT_EQ(flat->Value(), 20);
  // With no span between the limits, a point anywhere gives that one value.
  EXPECT_EQ(flat->ValueForPoint(BPoint(50, 10)), 20);
  EXPECT_EQ(big->Value(), 0);
  big->SetPosition(1);
  EXPECT_EQ(big->Value(), INT32_MAX);
  EXPECT_EQ(big->ValueForPoint(BPoint(-1000, 0)), INT32_MIN);
  delete flat;
  delete big;
  Close(w);
}

TEST_F(SliderTest, HashMarksSpreadEndToEndAboveOrBelowTheBar) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  BRect bar;
  BRect thumb;
  {
    BAutolock lock(w);
    s->SetValue(100);  // the thumb out of the way at the right end
  }
  Idle(w);
  {
    BAutolock lock(w);
    bar = s->BarFrame().OffsetByCopy(kAt.x, kAt.y);
    thumb = s->ThumbFrame().OffsetByCopy(kAt.x, kAt.y);
  }
  float first = bar.left + 1;
  float last = bar.right - 1;
  std::vector<float> ticks;
  // Eleven marks leave ten gaps, so i / 10 runs from the first inside pixel to the last, the same
  // ends the thumb's centre reaches.
  for (int i = 0; i <= 10; i++)
    ticks.push_back(std::round(first + (last - first) * i / 10));
  int panel = Brightness(ui_color(B_PANEL_BACKGROUND_COLOR));
  auto darkAt = [&](float x, float y) {
    // The margin of 60 keeps slight shading near the panel's colour from counting as a mark.
    return Brightness(DisplayDriver::PixelAt(w, BPoint(x, y))) < panel - 60;
  };
  auto rowMarks = [&](float y) {
    std::vector<float> found;
    // Eight pixels past each end, so a mark drawn outside the bar is found too.
    for (float x = bar.left - 8; x <= bar.right + 8; x++) {
      if (darkAt(x, y)) found.push_back(x);
    }
    return found;
  };
  // Two pixels clear of the thumb, so that the line crosses marks only.
  float above = thumb.top - 2;
  float below = thumb.bottom + 2;
  EXPECT_EQ(rowMarks(above), ticks);
  EXPECT_TRUE(rowMarks(below).empty());
  {
    BAutolock lock(w);
    s->SetHashMarks(B_HASH_MARKS_BOTH);
    s->SetHashMarkCount(3);
  }
  Idle(w);
  std::vector<float> three = {first, std::round((first + last) / 2), last};
  EXPECT_EQ(rowMarks(above), three);
  EXPECT_EQ(rowMarks(below), three);
  {
    BAutolock lock(w);
    s->SetHashMarks(B_HASH_MARKS_NONE);
  }
  Idle(w);
  EXPECT_TRUE(rowMarks(above).empty());
  EXPECT_TRUE(rowMarks(below).empty());
  Close(w);
}

TEST_F(SliderTest, LabelsRepaintCleanlyWhenTheirTextChanges) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  BRect bounds;
  BRect bar;
  {
    BAutolock lock(w);
    bounds = s->Bounds().OffsetByCopy(kAt.x, kAt.y);
    bar = s->BarFrame().OffsetByCopy(kAt.x, kAt.y);
    s->SetLabel("Frame rates: 123456.00 fps");
    s->SetLimitLabels("1234567.00", "7654321.00");
  }
  Idle(w);
  // The gaps of 11 above the bar and 10 below keep the marks and the thumb out of these strips;
  // their ink would pass for text.
  BRect labelRow(bounds.left, bounds.top, bounds.right, bar.top - 11);
  BRect limitRow(bounds.left, bar.bottom + 10, bounds.right, bounds.bottom);
  std::vector<float> longLabel = InkColumns(w, labelRow);
  std::vector<float> longLimits = InkColumns(w, limitRow);
  ASSERT_FALSE(longLabel.empty());
  ASSERT_FALSE(longLimits.empty());
  EXPECT_LE(longLabel.front(), bounds.left + 2) << "the label starts at the left";
  EXPECT_GT(longLabel.back(), bounds.left + 100);
  EXPECT_LE(longLimits.front(), bounds.left + 2) << "the minimum's label under the left end";
  EXPECT_GE(longLimits.back(), bounds.right - 3) << "the maximum's label under the right end";
  {
    BAutolock lock(w);
    s->SetLabel("F");
    s->SetLimitLabels("1", "9");
  }
  Idle(w);
  std::vector<float> shortLabel = InkColumns(w, labelRow);
  std::vector<float> shortLimits = InkColumns(w, limitRow);
  ASSERT_FALSE(shortLabel.empty());
  EXPECT_LT(shortLabel.back(), bounds.left + 15) << "no trace of the longer label";
  ASSERT_FALSE(shortLimits.empty());
  float middle = (bounds.left + bounds.right) / 2;
  // Ink between the two short labels can only come from the long ones.
  for (float x : shortLimits) {
    EXPECT_TRUE(x < bounds.left + 15 || x > bounds.right - 15) << "left over at " << x;
  }
  // The loop would also pass with one label missing; these two lines ask for ink at both ends.
  EXPECT_LT(shortLimits.front(), middle);
  EXPECT_GT(shortLimits.back(), middle);
  Close(w);
}

TEST_F(SliderTest, AttachingFitsTheHeightAndTheThumbFollowsTheValue) {
  BSlider* s = MakeSlider();
  RecordingWindow* w = OpenWith(Rect(100, 100, 399, 199), {s});
  BAutolock lock(w);
  float width = 0, height = 0;
  s->GetPreferredSize(&width, &height);
  EXPECT_FLOAT_EQ(s->Bounds().Height(), height);
  EXPECT_FLOAT_EQ(s->Bounds().Width(), 250) << "never narrower";
  EXPECT_LT(height, 59);
  BRect bar = s->BarFrame();
  s->SetValue(0);
  // The centre stands on the bar's first inside pixel, the same rule Expected uses for the
  // pointer.
  EXPECT_FLOAT_EQ((s->ThumbFrame().left + s->ThumbFrame().right) / 2, bar.left + 1);
  s->SetValue(100);
  EXPECT_FLOAT_EQ((s->ThumbFrame().left + s->ThumbFrame().right) / 2, bar.right - 1);
  EXPECT_TRUE(s->Bounds().Contains(s->ThumbFrame()));
  // Let go before Close: otherwise the lock's destructor would run after it, on a window already
  // closed.
  lock.Unlock();
  Close(w);
}

}  // namespace
