// A rule list named on the command line opens in front, with the keyboard:
// none of the windows the program shows as it starts takes it away after,
// so what the user types at once goes to the list.
#include "RuleListStories.h"

namespace {

using rltest::ListWindows;

class LaunchFocusStory : public rltest::RuleListStoryTest {
 protected:
  void BeforeRun(LifeApplication* application) override {
    const std::string path = Place("one.rules", rltest::kHeader + "life\ta3456 A2B2C2\n");
    std::string program = "Combrix";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    application->SetArguments(2, argv);
  }
};

TEST_F(LaunchFocusStory, TheListOpenedAtTheStartHasTheKeyboard) {
  const std::vector<RuleListWindow*> lists = ListWindows();
  ASSERT_EQ(lists.size(), 1u);
  RuleListWindow* list = lists[0];
  // Every window of the start, the engine's screen too, has shown and heard
  // from the desktop whether it is the active one.
  std::vector<BWindow*> windows;
  {
    BAutolock lock(be_app);
    for (int32 i = 0; i < be_app->CountWindows(); i++)
      windows.push_back(be_app->WindowAt(i));
  }
  ASSERT_GE(windows.size(), 4u);
  for (BWindow* w : windows)
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  for (BWindow* w : windows) {
    SCOPED_TRACE(Title(w));
    BAutolock lock(w);
    EXPECT_EQ(w->IsActive(), w == list);
  }
}

}  // namespace
