// The File menu's New, Open and About items as a user meets them, from
// "Controler" and from a rule-list window, by mouse and by shortcut.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include <unistd.h>

namespace {

class FileMenuStory : public rltest::RuleListStoryTest {
 protected:
  // The window to act in: "Controler" or a rule-list window of its own.
  BWindow* From(bool control) {
    if (control) return this->control;
    if (list == nullptr) list = OpenNew();
    return list;
  }

  void Shortcut(BWindow* window, const char* key) {
    Front(window);
    DisplayDriver::TypeKey(window, key, B_COMMAND_KEY);
    EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
  }

  RuleListWindow* list = nullptr;
};

TEST_F(FileMenuStory, NewByMenuOrShortcutOpensAnEmptyUntitledRuleList) {
  for (bool control : {true, false}) {
    for (bool shortcut : {false, true}) {
      SCOPED_TRACE(std::string(control ? "Controler" : "a rule list") +
                   (shortcut ? ", Ctrl+N" : ", File New"));
      BWindow* window = From(control);
      ASSERT_NE(window, nullptr);
      const std::vector<RuleListWindow*> before = rltest::ListWindows();
      if (shortcut) {
        Shortcut(window, "n");
      } else {
        Choose(window, "File", "New");
      }
      RuleListWindow* opened = NewListWindow(before);
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(Title(opened), "Untitled");
      EXPECT_TRUE(Contents(opened).empty());
      EXPECT_FALSE(Dirty(opened));
      EXPECT_TRUE(DisplayDriver::IsOnScreen(opened));
      EXPECT_EQ(rltest::ListWindows().size(), before.size() + 1);
    }
  }
}

TEST_F(FileMenuStory, CtrlOShowsTheOpenPanel) {
  for (bool control : {true, false}) {
    SCOPED_TRACE(control ? "Controler" : "a rule list");
    BWindow* window = From(control);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(uitest::PanelWindows("Open").empty());
    Shortcut(window, "o");
    FilePanelWindow* panel = uitest::WaitForPanel("Open");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(DisplayDriver::IsOnScreen(panel));
    const BMessenger alive(panel);
    uitest::PressButton(panel, "cancel");
    ASSERT_TRUE(eventually([&] { return !alive.IsValid(); }));
    AppSync();
  }
}

TEST_F(FileMenuStory, AboutShowsItsAlertUntilOk) {
  for (bool control : {true, false}) {
    SCOPED_TRACE(control ? "Controler" : "a rule list");
    BWindow* window = From(control);
    ASSERT_NE(window, nullptr);
    Choose(window, "File", "About Combrix...", true);
    BAlert* alert = WaitForWindow<BAlert>("About Alert");
    ASSERT_NE(alert, nullptr);
    {
      BAutolock lock(alert);
      const std::string text = alert->Text();
      EXPECT_EQ(text.rfind("Combrix 1.0.0\n", 0), 0u) << text;
      // It names a guide that is there: the source tree's, run from the build.
      const size_t is = text.find("The user guide is ");
      ASSERT_NE(is, std::string::npos) << text;
      const std::string guide = text.substr(is + 18, text.size() - is - 19);
      EXPECT_EQ(access(guide.c_str(), R_OK), 0) << guide;
      ASSERT_EQ(alert->CountButtons(), 1);
      EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
    }
    EXPECT_TRUE(DisplayDriver::IsOnScreen(alert));
    EXPECT_EQ(Answer("About Alert", "OK").rfind("Combrix 1.0.0\n", 0), 0u);
    EXPECT_EQ(CountWindows("About Alert"), 0);
    // The application, which waited for the alert, answers again.
    AppSync();
  }
}

}  // namespace
