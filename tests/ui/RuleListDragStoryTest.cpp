// Stories of rows dragged within a rule list while the user does other
// things with the keys and buttons: whatever happens meanwhile, the drop
// moves the row that was dragged, and only that row.
#include "RuleListStories.h"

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

}  // namespace
