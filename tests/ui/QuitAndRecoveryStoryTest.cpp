// Quit while a rule list waits for the answer to an alert, and the lists
// that an earlier run kept when it ended without asking.
#include "RuleListStories.h"
#include "TempFolder.h"

#include "rulelist/RecoveryStore.h"
#include "storage/FilePanel.h"

namespace {

using rltest::kHeader;
using rltest::Rules;

class QuitBehindAlertTest : public rltest::RuleListStoryTest {
 protected:
  // Whether the application answers a message within a few seconds.
  bool AppAnswers() {
    BMessage ask('sYnc');
    BMessage reply;
    return be_app_messenger.SendMessage(&ask, &reply, B_INFINITE_TIMEOUT, 5000000) == B_OK;
  }
  bool Active(BWindow* window) {
    if (!uitest::LockIfLive(window)) return false;
    const bool active = window->IsActive() && !window->IsMinimized();
    window->Unlock();
    return active;
  }
};

TEST_F(QuitBehindAlertTest, QuitBringsTheQuestionForwardAndTheProgramGoesOn) {
  const Rules rules = {{"one", 0x1c1920}, {"two", 0x00110011}};
  const std::string saved = Place("saved.rules", kHeader + "one\ta3456 A2B2C2\n");
  const std::string foreign = Place("foreign.txt", "not a list\n");
  struct Case {
    const char* alert;
    const char* answer;
    std::function<RuleListWindow*()> ask;  // returns the window that asks
  };
  const std::vector<Case> cases = {
      {"Revert Alert", "Don't revert",
       [&] {
         RuleListWindow* window = Open({saved});
         Fill(window, rules, true);
         Choose(window, "File", "Revert", true);
         return window;
       }},
      {"File Alert", "Don't open",
       [&] {
         const std::vector<RuleListWindow*> before = rltest::ListWindows();
         BMessage refs(B_REFS_RECEIVED);
         entry_ref ref;
         get_ref_for_path(foreign.c_str(), &ref);
         refs.AddRef("refs", &ref);
         be_app_messenger.SendMessage(&refs);
         EXPECT_TRUE(eventually([&] { return rltest::ListWindows().size() > before.size(); }));
         return rltest::ListWindows().back();
       }},
      {"Error", "OK",
       [&] {
         // The save panel's answer for a name the user typed with a slash.
         RuleListWindow* window = OpenNew();
         Fill(window, rules, true);
         BMessage save(B_SAVE_REQUESTED);
         entry_ref folder;
         get_ref_for_path(workDirectory.c_str(), &folder);
         save.AddRef("directory", &folder);
         save.AddString("name", "no/such");
         BMessenger(window).SendMessage(&save);
         return window;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert);
    RuleListWindow* window = c.ask();
    ASSERT_NE(window, nullptr);
    BAlert* alert = WaitForWindow<BAlert>(c.alert);
    ASSERT_NE(alert, nullptr);
    // The desktop put it away meanwhile.
    DisplayDriver::Minimize(alert, true);
    ASSERT_TRUE(eventually([&] { return !Active(alert); }));

    ASSERT_EQ(be_app_messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    EXPECT_TRUE(AppAnswers()) << "the application froze behind the alert";
    EXPECT_TRUE(eventually([&] { return Active(alert); })) << "the question did not come forward";

    Answer(c.alert, c.answer);
    // The quit stopped: the window and what it holds are still there.
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    EXPECT_TRUE(rltest::Listed(window));
    if (std::strcmp(c.alert, "File Alert") != 0) {
      EXPECT_TRUE(Dirty(window));
      EXPECT_EQ(Contents(window).size(), std::strcmp(c.alert, "Error") == 0 ? 2u : 3u);
    }
    EXPECT_TRUE(BMessenger(control).IsValid());
  }
  // Once the questions are answered the user can quit; the changed lists ask.
  ASSERT_EQ(be_app_messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
  Answer("Close Alert", "Don't save");
  Answer("Close Alert", "Don't save");
  WaitForTheEnd();
  EXPECT_EQ(be_app, nullptr);
}

// The application as the next start finds kept lists: it is made only once
// the store holds them.
class KeptListsStoryTest : public rltest::RuleListStoryTest {
 protected:
  void SetUp() override {
    stateDirectory = stateFolder.Path();
    ASSERT_FALSE(stateDirectory.empty());
    stateHome = stateDirectory;
    setenv("XDG_STATE_HOME", stateDirectory.c_str(), 1);
    documentDirectory = documentFolder.Path();
    ASSERT_FALSE(documentDirectory.empty());
    ASSERT_EQ(RecoveryStore::Keep(kHeader + "one\ta3456 A2B2C2\ntwo\tA2\n",
                                  documentDirectory + "/mine.rules", &keptFiles.emplace_back()),
              B_OK);
    ASSERT_EQ(RecoveryStore::Keep(kHeader + "three\ta3\n", "", &keptFiles.emplace_back()), B_OK);
    rltest::RuleListStoryTest::SetUp();
  }
  RuleListWindow* Titled(const std::string& title) {
    for (RuleListWindow* window : rltest::ListWindows())
      if (Title(window) == title) return window;
    return nullptr;
  }
  bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TempFolder stateFolder{"combrix-state"};
  TempFolder documentFolder{"combrix-docs"};
  std::string stateDirectory;
  std::string documentDirectory;
  std::vector<std::string> keptFiles;
};

TEST_F(KeptListsStoryTest, RecoverReopensEachAsAChangedUntitledList) {
  const std::string text = Answer("Recover Alert", "Recover");
  EXPECT_NE(text.find(documentDirectory + "/mine.rules"), std::string::npos) << text;
  EXPECT_NE(text.find("Untitled"), std::string::npos) << text;
  RuleListWindow* mine = nullptr;
  RuleListWindow* untitled = nullptr;
  ASSERT_TRUE(eventually([&] {
    mine = Titled("mine.rules (recovered)");
    untitled = Titled("Untitled (recovered)");
    return mine != nullptr && untitled != nullptr;
  }));
  const Rules held = Contents(mine);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0], (std::pair<std::string, uint32>("one", 0x1c1920)));
  EXPECT_EQ(held[1].first, "two");
  ASSERT_EQ(Contents(untitled).size(), 1u);
  EXPECT_EQ(Contents(untitled)[0].first, "three");
  for (RuleListWindow* window : {mine, untitled}) {
    BAutolock lock(window);
    EXPECT_TRUE(window->ListView()->IsDirty());
    EXPECT_FALSE(window->IsBound());
  }
  for (const std::string& kept : keptFiles)
    EXPECT_FALSE(Exists(kept)) << kept;
  // They cascade as new lists do, not one on the other.
  BPoint at[2];
  for (int i = 0; i < 2; i++) {
    RuleListWindow* window = i == 0 ? mine : untitled;
    BAutolock lock(window);
    at[i] = window->Frame().LeftTop();
  }
  EXPECT_NE(at[0], at[1]);

  // Save asks where, starting beside the list's own file, under its name.
  Choose(mine, "File", "Save", true);
  ASSERT_TRUE(eventually([&] {
    BAutolock lock(mine);
    return mine->SavePanel() != nullptr;
  }));
  entry_ref shown;
  entry_ref expected;
  {
    BAutolock lock(mine);
    mine->SavePanel()->GetPanelDirectory(&shown);
  }
  ASSERT_EQ(get_ref_for_path(documentDirectory.c_str(), &expected), B_OK);
  EXPECT_EQ(shown, expected);
}

TEST_F(KeptListsStoryTest, DiscardDeletesThem) {
  Answer("Recover Alert", "Discard");
  AppSync();
  for (const std::string& kept : keptFiles)
    EXPECT_FALSE(Exists(kept)) << kept;
  EXPECT_TRUE(rltest::ListWindows().empty());
}

}  // namespace
