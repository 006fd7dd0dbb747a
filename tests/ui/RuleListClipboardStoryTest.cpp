// Stories of the one clipboard a user expects: Ctrl+C in a rule list also
// hands the rule to other programs as text, Ctrl+V takes what another
// program put there, and Shift gives the text forms of both.
#include "RuleListStories.h"

#include "core/CommunityRuleFormats.h"
#include "core/RuleLines.h"

namespace {

using rltest::Rules;

// The rule word of a slash form.
uint32 Slash(const char* text) { return ParseRuleText(text).rule; }

class RuleListClipboardStory : public rltest::RuleListStoryTest {
 protected:
  void Key(RuleListWindow* w, const char* key, uint32 modifiers = 0) {
    Front(w);
    DisplayDriver::TypeKey(w, key, B_COMMAND_KEY | modifiers);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    AppSync();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }
};

TEST_F(RuleListClipboardStory, CtrlVTakesAnotherProgramsTextAndRunsIt) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"kept", 7}});
  DisplayDriver::SetDesktopClipboard("B2/S34H");
  Key(w, "v");
  EXPECT_EQ(Contents(w), (Rules{{"kept", 7}, {"B2/S34H", Slash("B2/S34H")}}));
  EXPECT_EQ(Selected(w), 1);
  Sync();
  EXPECT_TRUE(eventually([&] { return EngineRule() == Slash("B2/S34H"); }));
}

TEST_F(RuleListClipboardStory, CtrlCHandsTheRuleToOtherProgramsAndCtrlVKeepsItWhole) {
  // A word the slash form cannot carry: only the rule clipboard keeps it.
  const uint32 odd = 0x80000021;
  ASSERT_NE(Slash(RuleToSlashText(odd).String()), odd);
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"first", 1}, {"odd", odd}});
  ClickRow(w, 1);
  Key(w, "c");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), RuleLines::Write("odd", odd).String());

  RuleListWindow* other = OpenNew();
  ASSERT_NE(other, nullptr);
  Key(other, "v");
  EXPECT_EQ(Contents(other), (Rules{{"odd", odd}}));
  // Once another program put text there, that text is pasted.
  DisplayDriver::SetDesktopClipboard("life\tB3/S23H");
  Key(other, "v");
  EXPECT_EQ(Contents(other), (Rules{{"life", Slash("B3/S23H")}, {"odd", odd}}));
}

TEST_F(RuleListClipboardStory, ShiftGivesCopyAsTextAndPasteText) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"first", 1}, {"second", 2}});
  ClickRow(w, 1);
  Key(w, "C", B_SHIFT_KEY);
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), RuleLines::Write("second", 2).String());
  // Copy as Text leaves the rule clipboard alone.
  {
    BAutolock lock(RuleListView::clip_board_lock);
    EXPECT_STRNE(RuleListView::clip_board.Text(), "second");
  }
  RuleListWindow* other = OpenNew();
  ASSERT_NE(other, nullptr);
  Key(other, "V", B_SHIFT_KEY);
  EXPECT_EQ(Contents(other), (Rules{{"second", 2}}));
}

// A megabyte and more of text is read whole: the rules of its first lines
// fill the list, and the blank lines after them are passed over.
TEST_F(RuleListClipboardStory, AMegabyteOfTextPastesWhole) {
  std::string text;
  Rules expected;
  for (int32 i = 0; i < RuleListView::kMaxRules; i++) {
    const std::string name = "r" + std::to_string(i);
    const uint32 rule = static_cast<uint32>(i % 4096) << 16 | 1u;
    text += std::string(RuleLines::Write(name.c_str(), rule).String()) + "\n";
    expected.emplace_back(name, Slash(RuleToSlashText(rule).String()));
  }
  text += std::string(1100 * 1024, '\n');
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  DisplayDriver::SetDesktopClipboard(text);
  Key(w, "v");
  EXPECT_EQ(Contents(w), expected);
  EXPECT_EQ(CountWindows("Paste Text"), 0);
}

}  // namespace
