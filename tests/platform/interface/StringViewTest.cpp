// The string view: one line along the bottom, aligned as asked.
#include "RecordingWindow.h"

#include "interface/StringView.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

using namespace itest;

namespace {

// Shows a string view in a window and finds its text by the ink on screen: InkColumns gives the
// columns that hold any, and InkRows builds on it for the rows. Changes are made under the
// window's lock, and Idle must follow before pixels are read, so that the new drawing is seen.
class StringViewTest : public HeadlessTest {};

// The rows of a window rectangle that hold ink.
std::vector<float> InkRows(BWindow* w, BRect r) {
  std::vector<float> rows;
  for (float y = r.top; y <= r.bottom; y++) {
    // A strip one pixel high: the row counts if any column in it has ink.
    if (!InkColumns(w, BRect(r.left, y, r.right, y)).empty()) rows.push_back(y);
  }
  return rows;
}

TEST_F(StringViewTest, TheTextSitsOnTheBottomAndMovesWithTheAlignment) {
  // Taller than a line, so that "along the bottom" shows.
  BRect frame(10, 10, 209, 49);
  auto* view = new BStringView(frame, "prompt", "Name of the rule:");
  RecordingWindow* w = OpenWith(Rect(100, 100, 329, 179), {view});
  // The strip above the view stays empty: the text does not spill out.
  EXPECT_TRUE(InkColumns(w, BRect(0, 0, 229, 9)).empty());
  std::vector<float> rows = InkRows(w, frame);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.front(), frame.top + 15) << "nothing in the upper half";
  EXPECT_GE(rows.back(), frame.bottom - 5);
  EXPECT_LE(rows.back(), frame.bottom);

  // Window columns; the view covers 10..209. The bound on the aligned side is tight, the other is
  // loose because it depends on the font's width.
  struct Case {
    alignment align;
    float firstMin, firstMax;  // where the leftmost ink may be
    float lastMin, lastMax;    // and the rightmost
  } cases[] = {
      {B_ALIGN_LEFT, 10, 12, 60, 200},
      {B_ALIGN_RIGHT, 20, 150, 206, 209},
      {B_ALIGN_CENTER, 15, 105, 115, 205},
  };
  float width;
  {
    BAutolock lock(w);
    width = view->StringWidth("Name of the rule:");
  }
  for (const auto& c : cases) {
    {
      BAutolock lock(w);
      view->SetAlignment(c.align);
      EXPECT_EQ(view->Alignment(), c.align);
    }
    Idle(w);
    std::vector<float> ink = InkColumns(w, frame);
    ASSERT_FALSE(ink.empty());
    SCOPED_TRACE(testing::Message() << "alignment " << c.align);
    EXPECT_GE(ink.front(), c.firstMin);
    EXPECT_LE(ink.front(), c.firstMax);
    EXPECT_GE(ink.back(), c.lastMin);
    EXPECT_LE(ink.back(), c.lastMax);
    // First and last column both count, hence the + 1. The 3 allows for blank space at the sides
    // of the letters.
    EXPECT_NEAR(ink.back() - ink.front() + 1, width, 3);
    if (c.align == B_ALIGN_CENTER) {
      float leftGap = ink.front() - frame.left;
      float rightGap = frame.right - ink.back();
      // Ink over 60..159, for example, leaves 50 on each side.
      EXPECT_NEAR(leftGap, rightGap, 3);
    }
  }
  Close(w);
}

TEST_F(StringViewTest, SetTextRedrawsAndNullMeansNoText) {
  BRect frame(10, 10, 209, 29);
  auto* view = new BStringView(frame, "readout", nullptr);
  RecordingWindow* w = OpenWith(Rect(100, 100, 329, 179), {view});
  EXPECT_TRUE(InkColumns(w, frame).empty());
  {
    BAutolock lock(w);
    // A view without text gives null back, not an empty string.
    EXPECT_EQ(view->Text(), nullptr);
    view->SetText("Frame rates: 60.00 fps and a little more");
    EXPECT_STREQ(view->Text(), "Frame rates: 60.00 fps and a little more");
  }
  Idle(w);
  std::vector<float> longText = InkColumns(w, frame);
  ASSERT_FALSE(longText.empty());
  // Must reach well past 50, or the check on the short text below would prove nothing.
  EXPECT_GT(longText.back(), 120);
  {
    BAutolock lock(w);
    view->SetText("1.00");
  }
  Idle(w);
  std::vector<float> shortText = InkColumns(w, frame);
  ASSERT_FALSE(shortText.empty());
  EXPECT_LT(shortText.back(), 50) << "the longer text is gone";
  {
    BAutolock lock(w);
    view->SetText(nullptr);
    EXPECT_EQ(view->Text(), nullptr);
  }
  Idle(w);
  // Null also wipes the text already drawn.
  EXPECT_TRUE(InkColumns(w, frame).empty());
  Close(w);
}

}  // namespace
