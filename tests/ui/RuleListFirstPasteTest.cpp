// A paste before anything was ever copied, in a program of its own: the
// rule clipboard is shared by every list of the process, so no story that
// copies may run before it.
#include "RuleListStories.h"

namespace {

using rltest::Rules;

class RuleListFirstPaste : public rltest::RuleListStoryTest {};

TEST_F(RuleListFirstPaste, InsertsTheRuleNamedEmptyWithRuleWordZero) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"a", 1}});
  ClickRow(w, 0);
  Choose(w, "Edit", "Paste");
  EXPECT_EQ(Contents(w), (Rules{{"empty", 0}, {"a", 1}}));
  EXPECT_EQ(Selected(w), 0);
  EXPECT_TRUE(Dirty(w));
}

}  // namespace
