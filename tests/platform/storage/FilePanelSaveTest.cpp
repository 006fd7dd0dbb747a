// The save panel: the name field, the reply's fields, and the question
// before an existing file is replaced.
#include "FilePanelTestSupport.h"

#include "interface/Alert.h"
#include "interface/Button.h"
#include "interface/TextControl.h"

#include <gtest/gtest.h>

#include <unistd.h>

using fptest::Inbox;
using stest::TempDir;
using stest::WriteFile;

namespace {

// Each test gets its own temporary folder, an inbox that collects the panel's messages, and a save
// panel opened on that folder. The tests drive the panel with keys and clicks and then read the
// inbox.
class FilePanelSave : public ::testing::Test {
 protected:
  void SetUp() override {
    itest::EnsureHeadless();
    fInbox = fptest::StartInbox();
    fTarget = BMessenger(fInbox);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(fDir.Path().c_str(), &ref), B_OK);
    fPanel = new BFilePanel(B_SAVE_PANEL, &fTarget, &ref);
  }
  // The panel goes first, since the inbox is the target of its messages.
  void TearDown() override {
    delete fPanel;
    fptest::Close(fInbox);
  }
  BWindow* Win() { return fPanel->Window(); }
  // Types over whatever the name field holds. Focusing selects the old text, so the first key
  // replaces it; an empty name has no first key, so a backspace clears the selection instead. The
  // lock is held only to touch the field and is released before the keys are sent. Names go out
  // byte by byte, so they should be plain ASCII.
  void TypeName(const std::string& name) {
    fptest::PanelWindow(fPanel)->Lock();
    fptest::PanelWindow(fPanel)->NameField()->MakeFocus();  // selects what is there
    fptest::PanelWindow(fPanel)->Unlock();
    if (name.empty()) DisplayDriver::TypeKey(Win(), "\x08");
    for (char c : name)
      DisplayDriver::TypeKey(Win(), std::string(1, c).c_str());
  }
  // Waits for the replace question and returns it; or only looks.
  BAlert* Question(bool wait = true) {
    // Up to 2000 rounds with a 5 ms pause make at least 10 s before it gives up with null. With
    // wait false there is a single round.
    for (int i = 0; i < (wait ? 2000 : 1); i++) {
      DisplayDriver::WaitForIdle(Win());
      fptest::PanelWindow(fPanel)->Lock();
      BAlert* alert = fptest::PanelWindow(fPanel)->ReplaceAlert();
      fptest::PanelWindow(fPanel)->Unlock();
      // When waiting, the alert is returned only once it is idle and can take keys. A mere look
      // returns it at once, as it may be closing.
      if (alert != nullptr && (!wait || DisplayDriver::WaitForIdle(alert))) return alert;
      usleep(5000);
    }
    return nullptr;
  }

  TempDir fDir;
  Inbox* fInbox = nullptr;
  BMessenger fTarget;
  BFilePanel* fPanel = nullptr;
};

}  // namespace

TEST_F(FilePanelSave, EnterSendsTheFolderAndTheTypedName) {
  EXPECT_EQ(fPanel->PanelMode(), B_SAVE_PANEL);
  fPanel->SetSaveText("draft");
  fPanel->Show();
  ASSERT_TRUE(fptest::WaitForTypes(fPanel));
  TypeName("rules.txt");
  DisplayDriver::TypeKey(Win(), "\n");
  // Two messages come for one save: first the request, then B_CANCEL as the panel closes, with the
  // request's code in old_what.
  std::vector<BMessage> got = fInbox->WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].what, static_cast<uint32>(B_SAVE_REQUESTED));
  EXPECT_EQ(fptest::RefPath(got[0], "directory"), fDir.Path());
  const char* name = nullptr;
  ASSERT_EQ(got[0].FindString("name", &name), B_OK);
  EXPECT_STREQ(name, "rules.txt");
  EXPECT_EQ(got[1].what, static_cast<uint32>(B_CANCEL));
  EXPECT_EQ(fptest::Int32Field(got[1], "old_what"), static_cast<int32>(B_SAVE_REQUESTED));
  EXPECT_FALSE(stest::PathExists(fDir / "rules.txt"));  // writing is the program's business
}

TEST_F(FilePanelSave, SetSaveTextAndTheButtonsLabelsShow) {
  fPanel->SetSaveText("given name");
  fPanel->SetButtonLabel(B_DEFAULT_BUTTON, "Keep");
  fPanel->SetButtonLabel(B_CANCEL_BUTTON, "Never mind");
  fPanel->SetHideWhenDone(false);
  EXPECT_FALSE(fPanel->HidesWhenDone());
  fPanel->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(Win()));
  FilePanelWindow* window = fptest::PanelWindow(fPanel);
  window->Lock();
  EXPECT_STREQ(window->NameField()->Text(), "given name");
  // FindView() gives a plain view, so it is cast to reach Label(). The window stays locked while
  // its views are read.
  EXPECT_STREQ(static_cast<BControl*>(window->FindView("default"))->Label(), "Keep");
  EXPECT_STREQ(static_cast<BControl*>(window->FindView("cancel"))->Label(), "Never mind");
  window->Unlock();
  DisplayDriver::TypeKey(Win(), "\n");
  std::vector<BMessage> got = fInbox->WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  const char* name = nullptr;
  got[0].FindString("name", &name);
  EXPECT_STREQ(name, "given name");
  EXPECT_EQ(fInbox->Settled(Win()).size(), 1u);  // no B_CANCEL: it stays up
  EXPECT_TRUE(fPanel->IsShowing());
}

TEST_F(FilePanelSave, NamesThatAreNoFileNameRingTheBell) {
  fPanel->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(Win()));
  // An empty name, one with a slash, the parent folder, and one too long for a file name. Each
  // must leave the panel open and send nothing.
  for (const std::string& bad :
       {std::string(), std::string("a/b"), std::string(".."), std::string(300, 'n')}) {
    SCOPED_TRACE(bad);
    // Counted anew for each name, so a bell from an earlier round cannot pass for this one.
    const int64 bells = DisplayDriver::BeepCount();
    fPanel->SetSaveText(bad.c_str());
    fptest::PanelWindow(fPanel)->Lock();
    fptest::PanelWindow(fPanel)->NameField()->MakeFocus();
    fptest::PanelWindow(fPanel)->Unlock();
    DisplayDriver::TypeKey(Win(), "\n");
    EXPECT_TRUE(fInbox->Settled(Win()).empty());
    EXPECT_GT(DisplayDriver::BeepCount(), bells);
    EXPECT_TRUE(fPanel->IsShowing());
  }
}

TEST_F(FilePanelSave, ClickingAFileTakesItsNameAndAFolderNameGoesIn) {
  WriteFile(fDir / "old.txt", "x\n");
  mkdir((fDir / "sub").c_str(), 0755);
  fPanel->Show();
  ASSERT_TRUE(fptest::WaitForTypes(fPanel));
  // A click on the row only fills in the name; nothing is sent until Enter.
  DisplayDriver::Click(Win(), fptest::RowPoint(fPanel, fptest::RowOf(fPanel, "old.txt")));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(Win()));
  FilePanelWindow* window = fptest::PanelWindow(fPanel);
  window->Lock();
  EXPECT_STREQ(window->NameField()->Text(), "old.txt");
  window->Unlock();
  // Saving under a folder's name goes into the folder instead.
  TypeName("sub");
  // Enter on a folder's name changes the panel's directory to sub and sends no request.
  DisplayDriver::TypeKey(Win(), "\n");
  ASSERT_TRUE(fptest::WaitForTypes(fPanel));
  EXPECT_EQ(fptest::Directory(fPanel), fDir / "sub");
  EXPECT_TRUE(fInbox->Settled(Win()).empty());
}

TEST_F(FilePanelSave, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  WriteFile(fDir / "taken.txt", "old\n");
  fPanel->Show();
  ASSERT_TRUE(fptest::WaitForTypes(fPanel));
  struct Case {
    const char* key;
    bool replaced;
  };
  // Escape comes first because it leaves the panel open for the second round; after Replace the
  // panel finishes and sends B_CANCEL.
  for (const Case& c : {Case{"\x1b", false}, Case{"\n", true}}) {
    SCOPED_TRACE(c.replaced);
    TypeName("taken.txt");
    DisplayDriver::TypeKey(Win(), "\n");
    BAlert* alert = Question();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("\"taken.txt\""), std::string::npos);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Cancel");
    EXPECT_STREQ(alert->ButtonAt(1)->Label(), "Replace");
    EXPECT_TRUE(fInbox->Settled(Win()).empty());  // nothing before the answer
    DisplayDriver::TypeKey(alert, c.key);
    if (c.replaced) {
      std::vector<BMessage> got = fInbox->WaitFor(2);
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].what, static_cast<uint32>(B_SAVE_REQUESTED));
      const char* name = nullptr;
      got[0].FindString("name", &name);
      EXPECT_STREQ(name, "taken.txt");
      EXPECT_EQ(got[1].what, static_cast<uint32>(B_CANCEL));
    } else {
      // Waits until the refused alert is gone. Otherwise Question() in the next round could return
      // the old alert in place of the new one.
      for (int i = 0; i < 2000 && Question(false) != nullptr; i++)
        usleep(2000);
      EXPECT_TRUE(fInbox->Settled(Win()).empty());
      EXPECT_TRUE(fPanel->IsShowing());
    }
  }
  // Still the old text even after Replace: the panel only asks and reports, and leaves the writing
  // to the receiver.
  EXPECT_EQ(stest::ReadFile(fDir / "taken.txt"), "old\n");
}

// A message set by the program takes the place of B_SAVE_REQUESTED. It keeps its own code and
// fields and gains the folder; the closing B_CANCEL carries document as well, and names 'MySv' in
// old_what.
TEST_F(FilePanelSave, OwnMessageKeepsItsWhatAndFields) {
  BMessage mine('MySv');
  mine.AddInt32("document", 7);
  fPanel->SetMessage(&mine);
  fPanel->SetSaveText("x.rules");
  fPanel->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(Win()));
  DisplayDriver::TypeKey(Win(), "\n");
  std::vector<BMessage> got = fInbox->WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].what, static_cast<uint32>('MySv'));
  EXPECT_EQ(fptest::Int32Field(got[0], "document"), 7);
  EXPECT_EQ(fptest::RefPath(got[0], "directory"), fDir.Path());
  EXPECT_EQ(got[1].what, static_cast<uint32>(B_CANCEL));
  EXPECT_EQ(fptest::Int32Field(got[1], "old_what"), static_cast<int32>('MySv'));
  EXPECT_EQ(fptest::Int32Field(got[1], "document"), 7);
}
