// Stories of rows dragged within a rule list while the user does other
// things with the keys and buttons: whatever happens meanwhile, the drop
// moves the row that was dragged, and only that row.
#include "RuleListStories.h"

#include <algorithm>

namespace {

using rltest::Rules;

class RuleListDragStory : public rltest::RuleListStoryTest {
 protected:
  // Selects the row, presses on it and moves past the drag threshold: the
  // drag is under way, the button still held.
  void StartDrag(RuleListWindow* w, int32 row) {
    const BPoint from = Row(w, row);
    ClickRow(w, row);
    DisplayDriver::MouseDown(w, from);
    DisplayDriver::MouseMoved(w, from + BPoint(0, 3), B_PRIMARY_MOUSE_BUTTON);
    DisplayDriver::MouseMoved(w, from + BPoint(0, 7), B_PRIMARY_MOUSE_BUTTON);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }
  void MoveTo(RuleListWindow* w, BPoint where) {
    DisplayDriver::MouseMoved(w, where, B_PRIMARY_MOUSE_BUTTON);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }
  void Release(RuleListWindow* w, BPoint where) {
    DisplayDriver::MouseUp(w, where);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }
  // Moves `to` beside `from`, so that both can be reached.
  void Apart(RuleListWindow* to) {
    DisplayDriver::Move(to, BPoint(100, 200));
    ASSERT_TRUE(eventually([&] {
      BAutolock lock(to);
      return to->Frame().LeftTop() == BPoint(100, 200);
    }));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  }
  // Where a row of `to` lies in the coordinates of `from`.
  BPoint RowSeenFrom(RuleListWindow* from, RuleListWindow* to, int32 row) {
    BPoint at = Row(to, row);
    {
      BAutolock lock(to);
      at += to->Frame().LeftTop();
    }
    BAutolock lock(from);
    return at - from->Frame().LeftTop();
  }
  void DragToWindow(RuleListWindow* from, int32 row, RuleListWindow* to, int32 onto) {
    const BPoint target = RowSeenFrom(from, to, onto);
    StartDrag(from, row);
    MoveTo(from, target);
    Release(from, target);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  }
  std::string Order(RuleListWindow* w) {
    std::string order;
    for (const auto& [name, rule] : Contents(w)) {
      order += name;
      EXPECT_EQ(rule, static_cast<uint32>(name[0] - 'a' + 1)) << name;
    }
    return order;
  }
};

TEST_F(RuleListDragStory, KeysPressedDuringADragChangeNothing) {
  struct Case {
    const char* name;
    const char* key;
    std::string order;  // after the release over the last row
    int32 selected;
  };
  const char down[] = {B_DOWN_ARROW, 0};
  const char backspace[] = {B_BACKSPACE, 0};
  const char escape[] = {B_ESCAPE, 0};
  const Case cases[] = {
      {"down", down, "bcda", 0},
      {"backspace", backspace, "bcda", 0},
      {"space", " ", "bcda", 0},
      {"escape", escape, "abcd", 0},  // gives the drag up: nothing is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleListWindow* w = OpenNew();
    ASSERT_NE(w, nullptr);
    Fill(w, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    const BPoint last = Row(w, 3);
    StartDrag(w, 0);
    MoveTo(w, last);
    DisplayDriver::TypeKey(w, c.key);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    EXPECT_EQ(Order(w), "abcd");
    EXPECT_EQ(Selected(w), 0);
    Release(w, last);
    EXPECT_EQ(Order(w), c.order);
    EXPECT_EQ(Selected(w), c.selected);
    EXPECT_EQ(Dirty(w), c.order != "abcd");
  }
}

TEST_F(RuleListDragStory, ASecondButtonThatSelectsAnotherRowDoesNotChangeWhatMoves) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  const BPoint c = Row(w, 2);
  const BPoint d = Row(w, 3);
  StartDrag(w, 0);
  MoveTo(w, c);
  // The other button, pressed and let go over "c", selects it.
  const uint32 both = B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON;
  DisplayDriver::MouseDown(w, c, both);
  DisplayDriver::MouseUp(w, c, B_PRIMARY_MOUSE_BUTTON);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Selected(w), 2);
  MoveTo(w, d);
  Release(w, d);
  EXPECT_EQ(Order(w), "bcda");
}

// A full list takes nothing from elsewhere and says so with the bell; a
// move within it still works.
TEST_F(RuleListDragStory, AFullListTakesNoDropFromElsewhereButStillMoves) {
  RuleListWindow* full = OpenNew();
  RuleListWindow* other = OpenNew();
  ASSERT_NE(other, nullptr);
  Rules rules;
  for (int32 i = 0; i < RuleListView::kMaxRules; i++)
    rules.emplace_back("r" + std::to_string(i), static_cast<uint32>(i));
  Fill(full, rules);
  Fill(other, {{"x", 7}});
  Apart(other);

  int64 bells = DisplayDriver::BeepCount();
  DragToWindow(other, 0, full, 1);
  EXPECT_EQ(DisplayDriver::BeepCount() - bells, 1);
  EXPECT_EQ(Contents(full), rules);
  EXPECT_FALSE(Dirty(full));
  EXPECT_EQ(Contents(other), (Rules{{"x", 7}}));

  bells = DisplayDriver::BeepCount();
  const BPoint third = Row(full, 2);
  StartDrag(full, 0);
  MoveTo(full, third);
  Release(full, third);
  EXPECT_EQ(DisplayDriver::BeepCount() - bells, 0);
  Rules moved = rules;
  std::rotate(moved.begin(), moved.begin() + 1, moved.begin() + 3);
  EXPECT_EQ(Contents(full), moved);
}

// A name dropped from elsewhere arrives as names are kept everywhere: one
// line, at most 63 bytes, cut between characters.
TEST_F(RuleListDragStory, ANameDroppedFromElsewhereArrivesClean) {
  const rltest::UncleanName name;
  const std::string& dirty = name.dirty;
  const std::string& clean = name.clean;
  RuleListWindow* from = nullptr;
  RuleListWindow* to = nullptr;
  ASSERT_NO_FATAL_FAILURE(TwoLists(dirty, &from, &to));
  Apart(to);
  DragToWindow(from, 0, to, 0);
  EXPECT_EQ(Contents(to), (Rules{{clean, 5}, {"x", 7}}));
  EXPECT_EQ(Contents(from), (Rules{{dirty, 5}}));
}

}  // namespace
