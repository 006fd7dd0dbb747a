// The program's open and save panels as a user meets them: File "Open"
// shows one panel whatever the number of clicks, lists only what may be a
// rule list, opens what is picked in a window of its own and starts the
// next time in the folder it last showed; "Save As..." writes the list
// under the name typed in the panel and asks before a file is replaced.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include "core/RuleText.h"

#include <unistd.h>

namespace {

using rltest::kHeader;
using rltest::Rules;

class FilePanelStory : public rltest::RuleListStoryTest {
 protected:
  // File "Open" in the control window.
  void OpenFromControl() { Choose(control, "File", "Open"); }
};

TEST_F(FilePanelStory, TheOpenPanelFromFirstUseToTheNext) {
  const std::string folder = PathOf("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
  rltest::WriteFile(folder + "/list.rules", kHeader + "one\ta3\ntwo\t A0\n");
  rltest::WriteFile(folder + "/notes.txt", "shopping\nmilk\n");
  rltest::WriteFile(folder + "/.hidden", "text, but hidden\n");
  // Not text: a picture's header and raw bytes.
  const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
  rltest::WriteFile(folder + "/picture.png", std::string(png, sizeof png - 1));
  std::string raw;
  for (int i = 0; i < 256; i++)
    raw.push_back(static_cast<char>(i));
  rltest::WriteFile(folder + "/data.bin", raw);
  // A link is offered whatever it points to.
  ASSERT_EQ(symlink("picture.png", (folder + "/link").c_str()), 0);

  OpenFromControl();
  FilePanelWindow* panel = uitest::WaitForPanel("Open");
  ASSERT_NE(panel, nullptr);
  // "Open" again while it shows: the same panel, not a second.
  OpenFromControl();
  AppSync();
  EXPECT_EQ(uitest::PanelWindows("Open"), std::vector<FilePanelWindow*>{panel});
  EXPECT_EQ(uitest::WaitForPanel("Open"), panel);

  uitest::GoTo(panel, folder);
  EXPECT_EQ(uitest::PanelRows(panel),
            (std::vector<std::string>{"sub", "link", "list.rules", "notes.txt"}));

  // A double-click on a rule list opens it; the panel goes.
  std::vector<RuleListWindow*> before = rltest::ListWindows();
  const BMessenger firstAlive(panel);
  uitest::DoubleClick(panel, uitest::PanelRow(panel, "list.rules"));
  RuleListWindow* w = NewListWindow(before);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Title(w), "list.rules");
  EXPECT_EQ(Contents(w), (Rules{{"one", 0x20}, {"two", 0x10000}}));
  EXPECT_FALSE(Dirty(w));
  ASSERT_TRUE(eventually([&] { return !firstAlive.IsValid(); }));

  // The next panel, from the list window's own menu, starts where the
  // first one was; a row selected and Enter opens it too, and as the file
  // is shown already, its window comes forward.
  Choose(w, "File", "Open");
  panel = uitest::WaitForPanel("Open");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(uitest::PanelFolder(panel), folder);
  before = rltest::ListWindows();
  // The control window in front of the list, so that only the list's own
  // coming forward can make it active once the panel goes.
  Front(control);
  Front(panel);
  DisplayDriver::Click(panel, uitest::PanelRow(panel, "list.rules"));
  DisplayDriver::TypeKey(panel, "\n");
  EXPECT_TRUE(eventually([&] {
    BAutolock lock(w);
    return w->IsActive();
  }));
  EXPECT_EQ(rltest::ListWindows(), before);

  // Cancelled in another folder: the next panel starts there.
  OpenFromControl();
  panel = uitest::WaitForPanel("Open");
  ASSERT_NE(panel, nullptr);
  uitest::DoubleClick(panel, uitest::PanelRow(panel, "sub"));
  ASSERT_TRUE(eventually([&] { return uitest::PanelFolder(panel) == folder + "/sub"; }));
  const BMessenger cancelledAlive(panel);
  uitest::PressButton(panel, "cancel");
  ASSERT_TRUE(eventually([&] { return !cancelledAlive.IsValid(); }));
  AppSync();
  {
    BAutolock lock(be_app);
    EXPECT_EQ(app->OpenPanel(), nullptr);
  }
  OpenFromControl();
  panel = uitest::WaitForPanel("Open");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(uitest::PanelFolder(panel), folder + "/sub");
  EXPECT_TRUE(uitest::PanelRows(panel).empty());
  // Escape goes as Cancel does.
  const BMessenger escapedAlive(panel);
  DisplayDriver::TypeKey(panel, "\x1b");
  ASSERT_TRUE(eventually([&] { return !escapedAlive.IsValid(); }));
  EXPECT_EQ(rltest::ListWindows().size(), 1u);
}

TEST_F(FilePanelStory, SaveAsOverAnExistingFileAsksFirst) {
  const std::string old = kHeader + "old\ta3\n";
  const std::string path = Place("taken.rules", old);
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Fill(w, {{"new", 0x001C1920}, {"other", 1}}, true);
  const std::string bytes = kHeader + "new\t" + Rule2String(0x001C1920).String() + "\nother\t" +
                            Rule2String(1).String() + "\n";
  Choose(w, "File", "Save As...", true);
  FilePanelWindow* panel = uitest::WaitForPanel("Save");
  ASSERT_NE(panel, nullptr);
  uitest::GoTo(panel, workDirectory);
  uitest::TypeInto(panel, panel->NameField(), "taken.rules");

  // "Cancel": nothing is written and the panel stays for another name.
  DisplayDriver::TypeKey(panel, "\n");
  EXPECT_EQ(Answer("Replace Alert", "Cancel"),
            "The file \"taken.rules\" already exists in the specified folder. Do you want to "
            "replace it?");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(panel));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(rltest::ReadFile(path), old);
  EXPECT_EQ(uitest::WaitForPanel("Save"), panel);
  EXPECT_EQ(Title(w), "Untitled");
  EXPECT_TRUE(Dirty(w));

  // "Replace": the file holds exactly the list.
  const BMessenger panelAlive(panel);
  Front(panel);
  DisplayDriver::TypeKey(panel, "\n");
  Answer("Replace Alert", "Replace");
  ASSERT_TRUE(eventually([&] { return !panelAlive.IsValid(); }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(rltest::ReadFile(path), bytes);
  EXPECT_EQ(Title(w), "taken.rules");
  EXPECT_FALSE(Dirty(w));
  BAutolock lock(w);
  EXPECT_TRUE(w->IsBound());
}

}  // namespace
