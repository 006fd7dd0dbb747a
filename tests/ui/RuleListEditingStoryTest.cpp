// Stories of editing a rule list through the whole program: the keys, each
// item of the Edit menu chosen with the mouse, the bell where there is
// nothing to do, a full list, and names that come in with line breaks.
#include "RuleListStories.h"

#include "core/CommunityRuleFormats.h"
#include "interface/TextControl.h"
#include "rulelist/NameInputDialog.h"

namespace {

using rltest::Rules;

class RuleListEditingStory : public rltest::RuleListStoryTest {
 protected:
  // The name dialog that opened, with the text it shows; null when none.
  NameInputDialog* Dialog(std::string* text) {
    NameInputDialog* dialog = WaitForWindow<NameInputDialog>("Name Input");
    if (dialog != nullptr && text != nullptr) {
      BAutolock lock(dialog);
      *text = dialog->TextControl()->Text();
    }
    return dialog;
  }
  // Types the keys into the dialog and confirms with Enter.
  void Confirm(NameInputDialog* dialog, const std::vector<const char*>& keys) {
    const BMessenger alive(dialog);
    for (const char* key : keys)
      DisplayDriver::TypeKey(dialog, key);
    DisplayDriver::TypeKey(dialog, "\n");
    ASSERT_TRUE(eventually([&] { return !alive.IsValid(); }));
  }
  // Once the rule window has passed on what the list sent it.
  void Settle(RuleListWindow* w) {
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    Sync();
  }
  std::pair<std::string, uint32> Clipboard() {
    BAutolock lock(RuleListView::clip_board_lock);
    return {RuleListView::clip_board.Text(), RuleListView::clip_board.Rule()};
  }
};

TEST_F(RuleListEditingStory, BackspaceDeletesTheRowAndTheNextRowsRuleGoesOn) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"a", 0x21}, {"b", 0x22}, {"c", 0x23}});
  const char backspace[] = {B_BACKSPACE, 0};
  ClickRow(w, 1);
  Settle(w);
  EXPECT_EQ(EngineRule(), 0x22u);
  DisplayDriver::TypeKey(w, backspace);
  Settle(w);
  EXPECT_EQ(Contents(w), (Rules{{"a", 0x21}, {"c", 0x23}}));
  EXPECT_EQ(Selected(w), 1);
  EXPECT_EQ(EngineRule(), 0x23u);
  EXPECT_TRUE(Dirty(w));
  // The last row deleted leaves nothing selected, and the engine as it was.
  DisplayDriver::TypeKey(w, backspace);
  Settle(w);
  EXPECT_EQ(Contents(w), (Rules{{"a", 0x21}}));
  EXPECT_EQ(Selected(w), -1);
  EXPECT_EQ(EngineRule(), 0x23u);
}

// Each item of the Edit menu, chosen with the mouse, does its own job.
TEST_F(RuleListEditingStory, EachEditItemDoesItsJob) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"a", 1}, {"b", 2}, {"c", 3}});

  ClickRow(w, 2);
  Choose(w, "Edit", "Copy");
  EXPECT_EQ(Clipboard(), std::make_pair(std::string("c"), 3u));
  EXPECT_EQ(Contents(w), (Rules{{"a", 1}, {"b", 2}, {"c", 3}}));

  ClickRow(w, 0);
  Choose(w, "Edit", "Paste");
  EXPECT_EQ(Contents(w), (Rules{{"c", 3}, {"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_EQ(Selected(w), 0);

  ClickRow(w, 2);
  Choose(w, "Edit", "Cut");
  EXPECT_EQ(Contents(w), (Rules{{"c", 3}, {"a", 1}, {"c", 3}}));
  EXPECT_EQ(Clipboard(), std::make_pair(std::string("b"), 2u));
  EXPECT_EQ(Selected(w), 2);

  Choose(w, "Edit", "Rename...", true);
  std::string text;
  NameInputDialog* dialog = Dialog(&text);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(text, "c");
  Confirm(dialog, {"z"});  // the name was selected: typing replaces it
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Contents(w), (Rules{{"c", 3}, {"a", 1}, {"z", 3}}));

  Choose(w, "Edit", "Copy as Text");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), std::string("z\t") + RuleToSlashText(3).String());

  DisplayDriver::SetDesktopClipboard(std::string("q\t") + RuleToSlashText(7).String());
  Choose(w, "Edit", "Paste Text");
  EXPECT_EQ(Contents(w), (Rules{{"c", 3}, {"a", 1}, {"q", 7}, {"z", 3}}));

  Settle(w);  // the first pasted rule, selected, went on to the engine
  const uint32 current = EngineRule();
  EXPECT_EQ(current, 7u);
  Choose(w, "Edit", "Add Current Rule...", true);
  dialog = Dialog(&text);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(text, "new rule");
  Confirm(dialog, {});
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Contents(w), (Rules{{"c", 3}, {"a", 1}, {"q", 7}, {"z", 3}, {"new rule", current}}));
}

TEST_F(RuleListEditingStory, RenameBeepsAndOpensOnlyWithARowSelected) {
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "a row selected" : "nothing selected");
    RuleListWindow* w = OpenNew();
    ASSERT_NE(w, nullptr);
    Fill(w, {{"a", 1}});
    if (selected) ClickRow(w, 0);
    const int64 bells = DisplayDriver::BeepCount();
    Choose(w, "Edit", "Rename...", selected);
    if (selected) {
      NameInputDialog* dialog = Dialog(nullptr);
      ASSERT_NE(dialog, nullptr);
      const BMessenger alive(dialog);
      DisplayDriver::CloseBox(dialog);
      ASSERT_TRUE(eventually([&] { return !alive.IsValid(); }));
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    EXPECT_EQ(DisplayDriver::BeepCount() - bells, 1);
    EXPECT_EQ(CountWindows("Name Input"), 0);
    EXPECT_EQ(Contents(w), (Rules{{"a", 1}}));
  }
}

// A full list takes no more rules, and says so with the bell.
TEST_F(RuleListEditingStory, PasteAndAddIntoAFullListBeepAndAddNothing) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Rules full;
  for (int32 i = 0; i < RuleListView::kMaxRules; i++)
    full.emplace_back("r" + std::to_string(i), static_cast<uint32>(i));
  Fill(w, full);
  ClickRow(w, 0);
  for (const char* item : {"Paste", "Add Current Rule..."}) {
    SCOPED_TRACE(item);
    const int64 bells = DisplayDriver::BeepCount();
    Choose(w, "Edit", item);
    Settle(w);
    EXPECT_EQ(DisplayDriver::BeepCount() - bells, 1);
    EXPECT_EQ(CountWindows("Name Input"), 0);
    EXPECT_EQ(Contents(w), full);
    EXPECT_FALSE(Dirty(w));
  }
}

// Names reach a list on a paste and a rename as they are kept everywhere:
// one line, at most 63 bytes, cut between characters.
TEST_F(RuleListEditingStory, NamesArriveCleanOnPasteAndRename) {
  const rltest::UncleanName name;
  const std::string& dirty = name.dirty;
  const std::string& clean = name.clean;
  RuleListWindow* from = OpenNew();
  RuleListWindow* to = OpenNew();
  ASSERT_NE(to, nullptr);
  Fill(from, {{dirty, 5}});
  Fill(to, {{"x", 7}});
  ClickRow(from, 0);
  Choose(from, "Edit", "Copy");
  ClickRow(to, 0);
  Choose(to, "Edit", "Paste");
  EXPECT_EQ(Contents(to), (Rules{{clean, 5}, {"x", 7}}));

  // A rename's answer, as the name dialog sends it.
  ClickRow(to, 1);
  BMessage rename('RlR5');
  rename.AddString("name", dirty.c_str());
  RuleListView* list = to->ListView();
  ASSERT_EQ(BMessenger(list).SendMessage(&rename), B_OK);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  EXPECT_EQ(Contents(to), (Rules{{clean, 5}, {clean, 7}}));
}

}  // namespace
