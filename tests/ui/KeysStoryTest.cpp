// The keyboard where the user is: the Play keys from every window, F10 for
// the menu bar, Escape to cancel a question, Delete in a rule list.
#include "RuleListStories.h"

#include "core/EngineProtocol.h"
#include "interface/Alert.h"
#include "interface/MenuBar.h"

namespace {

namespace ep = engine_protocol;
using rltest::Rules;

constexpr char kEscape[] = {B_ESCAPE, 0};
constexpr char kDelete[] = {B_DELETE, 0};
constexpr char kFunctionKey[] = {B_FUNCTION_KEY, 0};

class KeysStory : public rltest::RuleListStoryTest {
 protected:
  // The windows the Play keys work in, each opened as the user does.
  std::vector<std::pair<std::string, BWindow*>> EveryWindow() {
    BWindow* display = WaitForWindow("life display");
    RuleListWindow* list = OpenNew();
    Choose(control, "Play", "Population", true);
    BWindow* population = WaitForWindow("Population");
    EXPECT_NE(display, nullptr);
    EXPECT_NE(list, nullptr);
    EXPECT_NE(population, nullptr);
    std::vector<std::pair<std::string, BWindow*>> windows = {{"display", display},
                                                             {"Rule", rule},
                                                             {"Controler", control},
                                                             {"rule list", list},
                                                             {"Population", population}};
    std::erase_if(windows, [](const auto& named) { return named.second == nullptr; });
    return windows;
  }
  void PressF10(BWindow* window) {
    DisplayDriver::KeyDown(window, kFunctionKey, 0, B_F10_KEY);
    DisplayDriver::KeyUp(window, kFunctionKey, 0, B_F10_KEY);
  }
  // Types Escape in the window of that title and waits until it has gone.
  // An alert that stays is answered with `orClick`, so that the story ends.
  void Escape(const char* title, const char* orClick = nullptr) {
    BWindow* window = WaitForWindow(title);
    ASSERT_NE(window, nullptr) << "no window " << title;
    const BMessenger gone(window);
    DisplayDriver::TypeKey(window, kEscape);
    const bool went = eventually([&] { return !gone.IsValid(); });
    EXPECT_TRUE(went) << title << " stayed";
    if (!went && orClick != nullptr) Answer(title, orClick);
  }
};

// The display has the focus at start; the rule window, the lists and the
// population plot have no Play menu of their own. Each key reaches the
// engine once, from each; Undo and Redo only from the display, where
// drawing happens, and Controler, whose Edit menu has them (after a change
// to undo, so that its items are enabled).
TEST_F(KeysStory, ThePlayAndUndoKeysReachTheEngineFromEveryWindow) {
  struct Key {
    const char* key;
    uint32 modifiers;
    uint32 what;
    bool everywhere;
  };
  const Key keys[] = {{"z", B_COMMAND_KEY, ep::kUndo, false},
                      {"Z", B_COMMAND_KEY | B_SHIFT_KEY, ep::kRedo, false},
                      {"p", B_COMMAND_KEY, ep::kGo, true},
                      {"]", B_COMMAND_KEY, ep::kStep, true},
                      {"r", B_COMMAND_KEY, ep::kRandomize, true}};
  for (const auto& [name, window] : EveryWindow()) {
    ASSERT_EQ(engine.SendMessage(ep::kSelectAll), B_OK);
    ASSERT_EQ(engine.SendMessage(ep::kClearCells), B_OK);
    Sync();
    Front(window);
    const bool edits = name == "display" || name == "Controler";
    for (const auto& [key, modifiers, what, everywhere] : keys) {
      SCOPED_TRACE(name + " Ctrl+" + key);
      tap.Clear();
      DisplayDriver::TypeKey(window, key, modifiers);
      ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
      Sync();
      EXPECT_EQ(tap.Count(what), everywhere || edits ? 1 : 0);
    }
  }
}

// Set Rule's key opens the one Set Rule window from every window; Escape
// closes it again.
TEST_F(KeysStory, SetRulesKeyOpensItFromEveryWindow) {
  for (const auto& [name, window] : EveryWindow()) {
    SCOPED_TRACE(name);
    Front(window);
    DisplayDriver::TypeKey(window, "t", B_COMMAND_KEY);
    Escape("Set Rule");
    EXPECT_EQ(CountWindows("Set Rule"), 0);
  }
}

// F10 opens the first menu of a window with a bar, its first item lit; in
// a window without one it opens nothing.
TEST_F(KeysStory, F10OpensTheMenuBarOfTheWindow) {
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  for (BWindow* window : {static_cast<BWindow*>(control), static_cast<BWindow*>(list)}) {
    SCOPED_TRACE(Title(window));
    Front(window);
    BMenu* first = nullptr;
    {
      BAutolock lock(window);
      ASSERT_NE(window->KeyMenuBar(), nullptr);
      first = window->KeyMenuBar()->ItemAt(0)->Submenu();
    }
    ASSERT_NE(first, nullptr);
    PressF10(window);
    BWindow* shown = uitest::OpenMenuWindow(window, first);
    ASSERT_NE(shown, nullptr) << "F10 opened no menu";
    ASSERT_TRUE(DisplayDriver::WaitForIdle(shown));
    {
      BAutolock lock(shown);
      EXPECT_EQ(first->_Highlighted(), 0);
    }
    const BMessenger menu(shown);
    DisplayDriver::TypeKey(window, kEscape);
    ASSERT_TRUE(eventually([&] { return !menu.IsValid(); }));
    // The menu goes before its window lets go of the input, which it does
    // in the same step: once that is over, the next key is the next window's.
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  }
  const size_t before = uitest::Windows().size();
  BWindow* display = WaitForWindow("life display");
  ASSERT_NE(display, nullptr);
  for (BWindow* window : {static_cast<BWindow*>(rule), display}) {
    PressF10(window);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  }
  EXPECT_EQ(uitest::Windows().size(), before);
}

// Escape cancels the name dialog and each question that has a way back.
TEST_F(KeysStory, EscapeCancelsTheNameDialogAndTheQuestions) {
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  Front(list);
  DisplayDriver::TypeKey(list, "d", B_COMMAND_KEY);  // Add Current Rule...
  Escape("Name Input");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(list));
  EXPECT_TRUE(Contents(list).empty()) << "a cancelled name added a rule";

  Fill(list, {{"mine", 0x20}}, true);
  Front(list);
  DisplayDriver::TypeKey(list, "w", B_COMMAND_KEY);  // Close: the list is changed
  Escape("Close Alert", "Cancel");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(list));
  EXPECT_TRUE(rltest::Listed(list)) << "Escape closed the list";
  EXPECT_TRUE(Dirty(list));

  const std::vector<RuleListWindow*> before = rltest::ListWindows();
  const std::string notes = Place("notes.txt", "shopping\nmilk\tA2\n");
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path(notes.c_str(), &ref), B_OK);
  BMessage refs(B_REFS_RECEIVED);
  refs.AddRef("refs", &ref);
  ASSERT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
  Escape("File Alert", "Don't open");
  RuleListWindow* fresh = NewListWindow(before);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Title(fresh), "Untitled");
  EXPECT_TRUE(Contents(fresh).empty());
}

TEST_F(KeysStory, DeleteRemovesTheSelectedRowAsBackspaceDoes) {
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  Fill(list, {{"a", 0x2}, {"b", 0x4}, {"c", 0x8}});
  ClickRow(list, 1);
  DisplayDriver::TypeKey(list, kDelete);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(list));
  EXPECT_EQ(Contents(list), (Rules{{"a", 0x2}, {"c", 0x8}}));
}

}  // namespace
