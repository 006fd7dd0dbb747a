// Stories of rules leaving the program as text and coming back: "Copy as
// Text" and "Paste Text" in a rule list's Edit menu, checked at the
// desktop's clipboard as other programs see it.
#include "RuleListStories.h"

#include "core/CommunityRuleFormats.h"
#include "core/RuleText.h"

namespace {

using rltest::Rules;

uint32 Slash(const char* text) {
  const RuleParseResult parsed = ParseRuleText(text);
  EXPECT_TRUE(parsed.ok) << text;
  return parsed.rule;
}

class RuleTextStory : public rltest::RuleListStoryTest {};

TEST_F(RuleTextStory, CopyAsTextPutsNameTabSlashFormOnTheDesktop) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"first", 1}, {"tab\there", 0x001C1920}});
  DisplayDriver::SetDesktopClipboard("what was there");
  // Nothing selected: the clipboard keeps what it had.
  Choose(w, "Edit", "Copy as Text");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), "what was there");
  ClickRow(w, 1);
  Choose(w, "Edit", "Copy as Text");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(),
            std::string("tab here\t") + RuleToSlashText(0x001C1920).String());
  EXPECT_EQ(Contents(w), (Rules{{"first", 1}, {"tab\there", 0x001C1920}}));
  // The same line pasted into another list gives the same rule back.
  RuleListWindow* other = OpenNew();
  ASSERT_NE(other, nullptr);
  Choose(other, "Edit", "Paste Text");
  EXPECT_EQ(Contents(other), (Rules{{"tab here", 0x001C1920}}));
  EXPECT_EQ(CountWindows("Paste Text"), 0);  // nothing was skipped
}

TEST_F(RuleTextStory, PasteTextAddsTheRulesAndCountsTheLinesThatAreNone) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"kept", 7}});
  const uint32 life = Slash("B2o/S2m34H");
  DisplayDriver::SetDesktopClipboard(std::string("glider\tB2o/S2m34H\r\n") +
                                     "not a rule at all\n"
                                     "\n"
                                     "b2/s34h\n"
                                     "square\tB3/S23\n"
                                     "own\ta3456 A2B2C2\n"
                                     "map\t" +
                                     RuleToMapText(life).String() +
                                     "\n"
                                     "\tA B C\n");
  ClickRow(w, 0);
  Choose(w, "Edit", "Paste Text");  // the alert does not hold up the window
  EXPECT_EQ(Answer("Paste Text", "OK"), "3 lines were no rule and were skipped.");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  // Inserted before the selected row, in their order, the first selected.
  EXPECT_EQ(Contents(w), (Rules{{"glider", life},
                                {"b2/s34h", Slash("b2/s34h")},
                                {"own", 0x001C1920},
                                {"map", life},
                                {"kept", 7}}));
  EXPECT_EQ(Selected(w), 0);
  EXPECT_TRUE(Dirty(w));
  // The selection sent the first pasted rule on to the engine.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  EXPECT_EQ(EngineRule(), life);
}

TEST_F(RuleTextStory, PasteTextOfNoRulesAddsNothing) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  DisplayDriver::SetDesktopClipboard("hello\nworld");
  Choose(w, "Edit", "Paste Text");  // the alert does not hold up the window
  EXPECT_EQ(Answer("Paste Text", "OK"), "2 lines were no rule and were skipped.");
  EXPECT_TRUE(Contents(w).empty());
  EXPECT_FALSE(Dirty(w));
}

}  // namespace
