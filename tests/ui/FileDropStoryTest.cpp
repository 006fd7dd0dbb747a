// Stories of files dragged in from a file manager: a rule list dropped on
// any of the program's windows opens, and a pattern dropped on the display
// is imported as "Import Pattern..." imports it.
#include "RuleListStories.h"

#include "core/CommunityRuleFormats.h"

#include <functional>

namespace {

using rltest::kHeader;
using rltest::Rules;

class FileDropStory : public rltest::RuleListStoryTest {
 protected:
  void TearDown() override {
    // A pattern opened as a list would ask whether to read a foreign file.
    if (CountWindows("File Alert") > 0) Answer("File Alert", "Don't open");
    rltest::RuleListStoryTest::TearDown();
  }
  BWindow* Display() {
    for (BWindow* w : uitest::Windows()) {
      if (!uitest::LockIfLive(w)) continue;
      const bool display = std::strcmp(w->Title(), "life display") == 0;
      w->Unlock();
      if (display) return w;
    }
    return nullptr;
  }
  // Drops the files in the middle of the window.
  void Drop(BWindow* w, const std::vector<std::string>& paths) {
    BPoint middle;
    {
      BAutolock lock(w);
      middle = BPoint(w->Bounds().Width() / 2, w->Bounds().Height() / 2);
    }
    DisplayDriver::DropFiles(w, middle, paths);
  }
  int64 LiveCells() {
    int64 live = 0;
    for (uint32 word : FieldCells())
      live += __builtin_popcount(word);
    return live;
  }
};

TEST_F(FileDropStory, ARuleListDroppedOnAnyWindowOpensIt) {
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  const std::vector<std::pair<const char*, std::function<BWindow*()>>> targets = {
      {"control", [&] { return static_cast<BWindow*>(control); }},
      {"rule", [&] { return static_cast<BWindow*>(rule); }},
      {"display", [&] { return Display(); }},
      {"list", [&] { return static_cast<BWindow*>(list); }}};
  for (const auto& [name, target] : targets) {
    SCOPED_TRACE(name);
    BWindow* w = target();
    ASSERT_NE(w, nullptr);
    const std::string file = std::string(name) + ".rules";
    const std::string path = Place(file, kHeader + name + "\ta3\n");
    const std::vector<RuleListWindow*> before = rltest::ListWindows();
    Drop(w, {path});
    RuleListWindow* opened = NewListWindow(before);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Title(opened), file);
    EXPECT_EQ(Contents(opened), (Rules{{name, 0x20}}));
  }
}

TEST_F(FileDropStory, APatternDroppedOnTheDisplayIsImportedAndAListThereOpens) {
  PauseAndSettle();
  const RuleParseResult expected = ParseRuleText("B2o/S2m34H");
  ASSERT_TRUE(expected.ok);
  ASSERT_NE(EngineRule(), expected.rule);
  const std::string pattern =
      Place("small.rle", "#C a test shape\nx = 3, y = 3, rule = B2o/S2m34H\nbo$3o$o!\n");
  const std::string list = Place("beside.rules", kHeader + "beside\ta3\n");
  BWindow* display = Display();
  ASSERT_NE(display, nullptr);
  const std::vector<RuleListWindow*> before = rltest::ListWindows();
  Drop(display, {pattern, list});
  RuleListWindow* opened = NewListWindow(before);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Title(opened), "beside.rules");
  EXPECT_TRUE(eventually([&] { return EngineRule() == expected.rule; }));
  EXPECT_EQ(LiveCells(), 5);
  // The pattern opened no list of its own.
  AppSync();
  EXPECT_EQ(rltest::ListWindows().size(), before.size() + 1);
}

}  // namespace
