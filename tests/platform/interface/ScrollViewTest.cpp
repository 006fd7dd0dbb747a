// Scroll views and scroll bars: the frame they build, and scrolling a list
// by the bar's parts, by the wheel and by the keyboard, seen in its pixels.
#include "ListTestSupport.h"

#include "interface/ScrollBar.h"
#include "interface/ScrollView.h"

#include <gtest/gtest.h>

using namespace itest;

namespace {

// Opens windows holding a list or a plain view inside a scroll view, and checks that the bar's
// value, the list's scrolled bounds and the drawn pixels agree. Input goes in through
// DisplayDriver in window coordinates; Idle lets it settle before the results are read, with state
// read under the window's lock. The window and the rows are kept in the fixture's fWindow and
// fRows. The order of actions within a test matters, since each starts from the scroll value or
// the focus the one before it left.
class ScrollViewTest : public ListWindowTest {};

TEST_F(ScrollViewTest, TheFrameIsBuiltAroundTheTargetWhichStaysInPlace) {
  // The expected frame is the target's, 20..119 by 30..129, grown by the border on every side (2
  // fancy, 1 plain, 0 none) and by 14 for a bar. With a fancy border and a vertical bar the right
  // edge is 119 + 14 + 2 = 135.
  struct Case {
    bool horizontal;
    bool vertical;
    border_style border;
    BRect frame;
  } cases[] = {
      {false, false, B_FANCY_BORDER, BRect(18, 28, 121, 131)},
      {false, true, B_FANCY_BORDER, BRect(18, 28, 135, 131)},
      {true, true, B_FANCY_BORDER, BRect(18, 28, 135, 145)},
      {true, false, B_PLAIN_BORDER, BRect(19, 29, 120, 144)},
      {false, true, B_NO_BORDER, BRect(20, 30, 133, 129)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical << c.border);
    auto* target = new BView(Rect(20, 30, 119, 129), "target", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    auto* scroll = new BScrollView("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, c.horizontal,
                                   c.vertical, c.border);
    // Checked before the window exists: the constructor alone has to work out the frame.
    EXPECT_EQ(scroll->Frame(), c.frame);
    fWindow = OpenWith(Rect(100, 100, 299, 299), {scroll});
    {
      BAutolock lock(fWindow);
      // The window starts at 100, 100 on screen, so a target still at 20, 30 shows its origin at
      // 120, 130. Wrapping must not shift it by the border.
      EXPECT_EQ(target->ConvertToScreen(BPoint(0, 0)), BPoint(120, 130));
      EXPECT_EQ(target->Bounds(), BRect(0, 0, 99, 99));
      BScrollBar* v = scroll->ScrollBar(B_VERTICAL);
      BScrollBar* h = scroll->ScrollBar(B_HORIZONTAL);
      EXPECT_EQ(v != nullptr, c.vertical);
      EXPECT_EQ(h != nullptr, c.horizontal);
      EXPECT_EQ(target->ScrollBar(B_VERTICAL), v);
      EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), h);
      if (v != nullptr) {
        // A BRect's width is right minus left, one less than the pixels it covers, hence the + 1.
        EXPECT_EQ(v->Frame().Width() + 1, B_V_SCROLL_BAR_WIDTH);
        EXPECT_EQ(v->Frame().left, target->Frame().right + 1) << "the bar lies beside the target";
        EXPECT_EQ(v->Frame().bottom, target->Frame().bottom);
        EXPECT_EQ(v->Target(), target);
      }
      if (h != nullptr) {
        EXPECT_EQ(h->Frame().Height() + 1, B_H_SCROLL_BAR_HEIGHT);
        EXPECT_EQ(h->Frame().top, target->Frame().bottom + 1);
        EXPECT_EQ(h->Frame().right, target->Frame().right);
      }
    }
    Close(fWindow);
    // The next case opens its own window, so the fixture must not keep a pointer to the closed
    // one.
    fWindow = nullptr;
  }
}

TEST_F(ScrollViewTest, BarWheelAndKeysScrollTheDrawnRows) {
  // Thirty rows of 10 in a list 100 tall: the bar runs from 0 to 200.
  auto* list = new BListView(Rect(10, 10, 109, 109), "list");
  fRows = MakeRows(30, 10);
  for (ColorItem* r : fRows)
    list->AddItem(r);
  auto* scroll = new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
  fWindow = OpenWith(Rect(100, 100, 299, 299), {scroll});
  BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
  {
    BAutolock lock(fWindow);
    float min = -1;
    float max = -1;
    bar->GetRange(&min, &max);
    EXPECT_EQ(min, 0);
    // 300 pixels of rows less the 100 that show.
    EXPECT_EQ(max, 200);
    // In the window the bar spans x 110..123 and y 10..109, arrows 14 tall.
    EXPECT_EQ(bar->ConvertToScreen(bar->Bounds()), BRect(210, 110, 223, 209));
  }
  const BPoint up(116, 15);
  const BPoint down(116, 103);
  // Steps run in order on one list, so each value counts from the one before. An arrow moves 10, a
  // click on the track a page of 100: 0, 10, 110, 100, 0.
  struct Step {
    const char* what;
    std::function<void()> act;
    float value;
  } steps[] = {
      {"down arrow", [&] { DisplayDriver::Click(fWindow, down); }, 10},
      {"track below the thumb", [&] { DisplayDriver::Click(fWindow, BPoint(116, 85)); }, 110},
      {"up arrow", [&] { DisplayDriver::Click(fWindow, up); }, 100},
      {"track above the thumb", [&] { DisplayDriver::Click(fWindow, BPoint(116, 26)); }, 0},
      {"thumb dragged to the end",
       [&] {
         // The thumb is 24 of the track's 72 pixels and starts at its top.
         DisplayDriver::MouseDown(fWindow, BPoint(116, 30));
         DisplayDriver::MouseMoved(fWindow, BPoint(116, 60), B_PRIMARY_MOUSE_BUTTON);
         // Far below the bar: the value stops at the end of the range, and the drag goes on though
         // the pointer has left the bar.
         DisplayDriver::MouseUp(fWindow, BPoint(116, 190));
       },
       200},
      {"thumb dragged halfway back",
       [&] {
         DisplayDriver::MouseDown(fWindow, BPoint(116, 80));  // 8 below its start
         // No move comes first, so the release itself must carry the thumb. At 200 the thumb
         // starts at y 72; going 24 up is half of its 48 free pixels (72 - 24), which gives 100.
         DisplayDriver::MouseUp(fWindow, BPoint(116, 56));
       },
       100},
      {"wheel over the list",
       [&] {
         DisplayDriver::MouseMoved(fWindow, BPoint(50, 50));
         // One notch is 30 pixels: 100 - 30 = 70. The next step sends 20 notches from the same
         // place, and its 600 is cut to 200.
         DisplayDriver::Wheel(fWindow, 0, -1);
       },
       70},
      {"wheel past the end", [&] { DisplayDriver::Wheel(fWindow, 0, 20); }, 200},
      {"wheel over the bar",
       [&] {
         DisplayDriver::MouseMoved(fWindow, BPoint(116, 50));
         // Two notches from 200 give 140, the same step as over the list.
         DisplayDriver::Wheel(fWindow, 0, -2);
       },
       140},
      {"End key",
       [&] {
         {
           BAutolock lock(fWindow);
           // Keys go to the view with the focus, and the list must have it for End and for Home
           // after it.
           list->MakeFocus(true);
         }
         DisplayDriver::TypeKey(fWindow, "\x04");
       },
       200},
      {"Home key", [&] { DisplayDriver::TypeKey(fWindow, "\x01"); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Idle();
    {
      BAutolock lock(fWindow);
      EXPECT_EQ(bar->Value(), s.value);
      EXPECT_EQ(list->Bounds().top, s.value);
    }
    // The rows on screen: the one at the list's top, and one 55 below.
    for (float dy : {0.0F, 55.0F, 99.0F}) {
      // With the value 70 and dy 55 this is 125 / 10, row 12. The offset 99 is the list's last
      // pixel line, which at 200 must show row 29.
      int32 row = static_cast<int32>((s.value + dy) / 10);
      // Clicks and keys may also select a row, which is drawn black, so the list is asked instead
      // of assuming a plain row.
      rgb_color want = list->IsItemSelected(row) ? kBlack : RowColor(row);
      rgb_color got = DisplayDriver::PixelAt(fWindow, BPoint(60, 10 + dy));
      EXPECT_TRUE(Same(got, want)) << "row " << row << " at " << dy << ": " << Describe(got);
    }
  }
}

TEST_F(ScrollViewTest, TheRangeFollowsTheRowsAndAShorterListScrollsBack) {
  auto* list = new BListView(Rect(0, 0, 99, 99), "list");
  fRows = MakeRows(30, 10);
  auto* scroll = new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
  fWindow = OpenWith(Rect(100, 100, 299, 299), {scroll});
  BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
  // Gives the maximum only. It reads the bar, so the lock below is taken before the first call.
  auto range = [&] {
    float min = 0;
    float max = 0;
    bar->GetRange(&min, &max);
    return max;
  };
  // Held to the end of the test: bar and list must agree as soon as each call returns, without the
  // window's thread getting a turn.
  BAutolock lock(fWindow);
  EXPECT_EQ(range(), 0) << "no rows, nothing to scroll";
  for (ColorItem* r : fRows)
    list->AddItem(r);
  EXPECT_EQ(range(), 200);
  EXPECT_FLOAT_EQ(bar->Proportion(), 100.0F / 300.0F);
  list->Select(29);
  // Row 29 covers 290..299, so the list's top has to go to 200 to show it whole.
  list->ScrollToSelection();
  EXPECT_EQ(bar->Value(), 200) << "the bar follows the list";
  // Takes out rows 10 to 29, the selected one among them. The ten left are 100 tall and just fit,
  // so the range falls to 0.
  list->RemoveItems(10, 20);
  EXPECT_EQ(range(), 0);
  EXPECT_EQ(list->Bounds().top, 0) << "a list that got shorter is not left scrolled away";
  EXPECT_EQ(list->CurrentSelection(), -1);
}

TEST_F(ScrollViewTest, TheBorderIsMarkedWhileTheListHasTheFocus) {
  auto* list = new BListView(Rect(10, 10, 109, 109), "list");
  // Stands outside the scroll view, there only to take the focus away at the end.
  auto* other = new BListView(Rect(150, 10, 189, 49), "other");
  auto* scroll = new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
  fWindow = OpenWith(Rect(100, 100, 299, 299), {scroll, other});
  // The fancy border's inner line, one pixel inside its outer groove.
  const BPoint line(9, 60);
  rgb_color mark = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  // Neither list has the focus yet; without this check a border that is marked all the time would
  // pass the next one.
  EXPECT_FALSE(Same(DisplayDriver::PixelAt(fWindow, line), mark));
  DisplayDriver::Click(fWindow, BPoint(50, 50));
  Idle();
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(fWindow, line), mark))
      << Describe(DisplayDriver::PixelAt(fWindow, line));
  DisplayDriver::Click(fWindow, BPoint(160, 20));
  Idle();
  EXPECT_FALSE(Same(DisplayDriver::PixelAt(fWindow, line), mark)) << "the focus moved on";
}

}  // namespace
