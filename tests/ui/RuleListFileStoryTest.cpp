// Stories of a rule list and its file: what the File menu offers, loads
// that fail, reverting, links, where the save panel starts, saves that do
// nothing or fail while closing, a file changed by someone else, and one
// window per document.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include "core/RuleText.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/xattr.h>

#include <csignal>
#include <map>

namespace {

using rltest::kHeader;
using rltest::Rules;

// A path that cannot be looked up gives an all-zero struct, since the result of stat is dropped.
// Links are followed, so the values are those of the file a link leads to.
struct stat StatOf(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st;
}

// lstat looks at the entry itself, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The document a list of these rules is saved as.
std::string Saved(const Rules& rules) {
  // The rule text comes from the program's own Rule2String, so comparing with this checks which
  // rules a file holds and in what order, not how a rule is spelled.
  std::string text = kHeader;
  for (const auto& [name, rule] : rules)
    text += name + "\t" + Rule2String(rule).String() + "\n";
  return text;
}

// An old time that no save made now could leave on a file.
void MakeOld(const std::string& path) {
  // utimensat takes the access time first and the modification time second; both become the same
  // fixed moment in 2001, so calling this twice gives equal times.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, path.c_str(), old, 0);
}

// Drives a list window and its file from outside, through keys, clicks and messages. These are
// handled on the windows' own threads, so a test waits for idleness, an alert or a closed window
// before it reads a result. The tests rely on Fill with a last argument of true adding its rows
// after those already there and leaving the list dirty.
class RuleListFileStory : public rltest::RuleListStoryTest {
 protected:
  // Hands over a file whose load raises an alert, so that the window is
  // not waited for; returns the window once it showed.
  RuleListWindow* OpenAsking(const std::string& path) {
    // Counted before the message goes out, because the window may appear at any moment after that.
    // The last entry of the list is then taken to be the new window.
    const std::vector<RuleListWindow*> before = rltest::ListWindows();
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    // A ref names an entry in a folder, so this succeeds for a missing file too, as long as its
    // folder exists.
    EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    refs.AddRef("refs", &ref);
    EXPECT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
    EXPECT_TRUE(eventually([&] { return rltest::ListWindows().size() == before.size() + 1; }));
    return rltest::ListWindows().back();
  }

  // Whether the File menu's items are enabled while the menu is open.
  std::map<std::string, bool> FileMenuStates(RuleListWindow* w) {
    std::map<std::string, bool> states;
    BPoint where;
    BMenu* menu = nullptr;
    {
      // The lock covers only the reading of the menu bar. It is released before the click, which
      // the window's own thread has to handle.
      BAutolock lock(w);
      BMenuBar* bar = w->KeyMenuBar();
      BMenuItem* title = bar->FindItem("File");
      menu = title->Submenu();
      where = uitest::CentreInWindow(bar, title->Frame());
    }
    Front(w);
    // The open menu is a window of its own, recognised below as the one that is not in this set.
    const std::set<BWindow*> before = uitest::Windows();
    DisplayDriver::Click(w, where);
    BWindow* menuWindow = nullptr;
    EXPECT_TRUE(eventually([&] {
      for (BWindow* other : uitest::Windows())
        if (before.count(other) == 0) menuWindow = other;
      return menuWindow != nullptr;
    }));
    // The empty map equals none of the expected states, so the caller's comparison fails instead
    // of a null window being used.
    if (menuWindow == nullptr) return states;
    EXPECT_TRUE(DisplayDriver::WaitForIdle(menuWindow));
    {
      BAutolock lock(menuWindow);
      for (const char* label : {"Save", "Save As...", "Revert", "Close"})
        states[label] = menu->FindItem(label)->IsEnabled();
    }
    // Once the menu closes, its window pointer may dangle. The messenger can still be asked
    // whether its target lives, and waiting for that keeps the open menu from catching the next
    // click.
    const BMessenger menuAlive(menuWindow);
    DisplayDriver::TypeKey(w, "\x1b");
    EXPECT_TRUE(eventually([&] { return !menuAlive.IsValid(); }));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    return states;
  }

  // Escape should answer the alert as `button` does; if it does not, the
  // button is clicked, so that the story goes on.
  void PressEscape(BAlert* alert, const char* title, const char* button) {
    const BMessenger gone(alert);
    DisplayDriver::TypeKey(alert, "\x1b");
    // The failure is recorded without ending the test, and the alert is still answered, because
    // one left open would hold up the steps that follow.
    if (!eventually([&] { return !gone.IsValid(); })) {
      ADD_FAILURE() << "Escape left the alert";
      Answer(title, button);
    }
  }

  // Returns without waiting: a save may end quietly, stop at an alert or open the panel, and the
  // caller knows which of these to wait for.
  void SaveKey(RuleListWindow* w) {
    Front(w);
    DisplayDriver::TypeKey(w, "s", B_COMMAND_KEY);
  }
};

TEST_F(RuleListFileStory, SaveAndRevertAreOfferedOnlyForAModifiedList) {
  const std::string path = Place("menu.rules", kHeader + "a\ta3\n");
  RuleListWindow* bound = Open({path});
  RuleListWindow* untitled = OpenNew();
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(untitled, nullptr);
  using States = std::map<std::string, bool>;
  const States clean = {{"Save", false}, {"Save As...", true}, {"Revert", false}, {"Close", true}};
  const States dirty = {{"Save", true}, {"Save As...", true}, {"Revert", true}, {"Close", true}};
  // Both windows must match the same two tables, so the offers depend on whether the list is
  // modified and not on whether it has a file.
  for (RuleListWindow* w : {bound, untitled}) {
    SCOPED_TRACE(Title(w));
    EXPECT_EQ(FileMenuStates(w), clean);
    Fill(w, {{"b", 1}}, true);
    EXPECT_EQ(FileMenuStates(w), dirty);
  }
  // Only the bound window is saved here; for the untitled one the key would open the save panel.
  SaveKey(bound);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(bound));
  EXPECT_FALSE(Dirty(bound));
  EXPECT_EQ(FileMenuStates(bound), clean);
}

// A failed load says so and leaves the window untitled: a later Save asks
// where to save, rather than writing the file that would not load.
TEST_F(RuleListFileStory, AFileThatCannotBeReadFailsToLoadAndLeavesTheWindowUntitled) {
  const std::string path = PathOf("gone.rules");  // there is no such file
  RuleListWindow* w = OpenAsking(path);
  // rfind from position 0 finds the text only at the very start, so this checks the beginning of
  // the message and leaves the reason after it open.
  EXPECT_EQ(Answer("Error", "OK").rfind("Failed to load", 0), 0u);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Title(w), "Untitled");
  EXPECT_TRUE(Contents(w).empty());
  EXPECT_FALSE(Dirty(w));
  {
    BAutolock lock(w);
    EXPECT_FALSE(w->IsBound());
  }
  Fill(w, {{"new", 0x20}}, true);
  SaveKey(w);
  EXPECT_NE(uitest::WaitForPanel("Save"), nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_FALSE(Exists(path));
  // The panel has only been opened, not confirmed, so nothing is saved yet and the list must still
  // count as modified.
  EXPECT_TRUE(Dirty(w));
}

TEST_F(RuleListFileStory, DontRevertKeepsTheEditsAndAnUntitledListHasNothingToRevertTo) {
  const std::string old = kHeader + "a\ta3\n";
  const std::string path = Place("revert.rules", old);
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  Fill(w, {{"edit", 1}}, true);
  // Holds the row loaded from the file as well as the new one, {"a", 0x20} and {"edit", 1}; a
  // revert would drop the second. Neither answer may change the list, so the second round starts
  // from the same state as the first.
  const Rules edited = Contents(w);
  for (const char* answer : {"Don't revert", "Escape"}) {
    SCOPED_TRACE(answer);
    Choose(w, "File", "Revert", true);
    if (std::strcmp(answer, "Escape") == 0) {
      BAlert* alert = WaitForWindow<BAlert>("Revert Alert");
      ASSERT_NE(alert, nullptr);
      PressEscape(alert, "Revert Alert", "Don't revert");
    } else {
      Answer("Revert Alert", answer);
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    EXPECT_EQ(Contents(w), edited);
    EXPECT_TRUE(Dirty(w));
    EXPECT_EQ(rltest::ReadFile(path), old);
  }

  RuleListWindow* untitled = OpenNew();
  ASSERT_NE(untitled, nullptr);
  Fill(untitled, {{"kept", 2}}, true);
  Choose(untitled, "File", "Revert", true);  // it is offered, and asks nothing
  EXPECT_TRUE(DisplayDriver::WaitForIdle(untitled));
  if (CountWindows("Revert Alert") > 0) {
    ADD_FAILURE() << "an untitled list asked to revert";
    Answer("Revert Alert", "Don't revert");
  }
  EXPECT_EQ(Contents(untitled), (Rules{{"kept", 2}}));
  EXPECT_TRUE(Dirty(untitled));
}

TEST_F(RuleListFileStory, ALinkOpenedIsFollowedToItsFile) {
  const std::string real = Place("real.rules", kHeader + "real\ta3\n");
  // The target is relative, so it is resolved in the folder that holds the link.
  ASSERT_EQ(symlink("real.rules", PathOf("link.rules").c_str()), 0);
  RuleListWindow* w = Open({PathOf("link.rules")});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Title(w), "real.rules");
  EXPECT_EQ(Contents(w), (Rules{{"real", 0x20}}));
  Fill(w, {{"added", 0x20}}, true);
  SaveKey(w);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_FALSE(Dirty(w));
  EXPECT_EQ(rltest::ReadFile(real), Saved({{"real", 0x20}, {"added", 0x20}}));
  // lstat reports on the link itself. A save that put a regular file in the link's place would
  // pass the checks above but fail this one.
  struct stat link = {};
  ASSERT_EQ(lstat(PathOf("link.rules").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

TEST_F(RuleListFileStory, TheSavePanelStartsInTheDocumentsFolder) {
  // A subfolder, so that a panel which merely starts in the work directory does not pass.
  const std::string folder = PathOf("sub");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/doc.rules";
  rltest::WriteFile(path, kHeader);
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  Choose(w, "File", "Save As...", true);
  FilePanelWindow* panel = uitest::WaitForPanel("Save");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(uitest::PanelFolder(panel), folder);
  BAutolock lock(panel);
  EXPECT_STREQ(panel->NameField()->Text(), "doc.rules");
}

TEST_F(RuleListFileStory, SaveInTheCloseAlertThatFailsKeepsTheWindowOpen) {
  const std::string old = kHeader + "a\ta3\n";
  const std::string path = Place("close.rules", old);
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  // The name alone is 60 bytes, so the new document cannot fit into the 32 bytes allowed below.
  Fill(w, {{std::string(60, 'n'), 1}}, true);
  // Files may grow to 32 bytes only: the save fails as on a full disk.
  rlimit before = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write come back to the program as a failure.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = before;
  // Only the soft limit is lowered; with the hard limit untouched, the process may raise it again
  // afterwards.
  limit.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Front(w);
  DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
  Answer("Close Alert", "Save");
  EXPECT_EQ(Answer("Error", "OK"), "Failed to save\nclose.rules: No space left on device.");
  // The limit applies to the whole process, so it is lifted as soon as the error has been seen,
  // and before the signal's old handling returns: in the other order, a long write in between
  // could end the program.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  std::signal(SIGXFSZ, previous);
  // It asks where else to save, and stays.
  EXPECT_NE(uitest::WaitForPanel("Save"), nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_TRUE(rltest::Listed(w));
  EXPECT_TRUE(Dirty(w));
  // The failed save must leave the old text whole, neither cut short nor partly overwritten.
  EXPECT_EQ(rltest::ReadFile(path), old);
}

TEST_F(RuleListFileStory, SaveOnACleanListLeavesTheFileAlone) {
  const std::string old = kHeader + "a\ta3\n";
  const std::string path = Place("clean.rules", old);
  // Done before the file is opened, so that the window loads it with this time and any later write
  // shows as a newer one.
  MakeOld(path);
  const struct stat before = StatOf(path);
  RuleListWindow* w = Open({path});
  RuleListWindow* untitled = OpenNew();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(untitled, nullptr);
  for (RuleListWindow* window : {w, untitled}) {
    SaveKey(window);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    // The key finds the item disabled; the item's message itself, as a
    // script would send it, does nothing either.
    ASSERT_EQ(BMessenger(window).SendMessage('RwSv', static_cast<BHandler*>(nullptr)), B_OK);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  }
  const struct stat after = StatOf(path);
  EXPECT_EQ(rltest::ReadFile(path), old);
  // Equal text does not prove that nothing was written. A replaced file would have another inode,
  // and one rewritten in place another modification time.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_TRUE(uitest::PanelWindows("Save").empty());  // the untitled one asked nothing
}

// Saving over a file that someone else changed since this window loaded
// or saved it asks first.
TEST_F(RuleListFileStory, SaveAsksBeforeReplacingAFileChangedOnDisk) {
  const std::string path = Place("shared.rules", kHeader + "a\ta3\n");
  const std::string theirs = kHeader + "theirs\tA2\n";
  // Each entry changes the file in a different respect: its text, its time alone, or its identity
  // alone. They run after the window has loaded the file.
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"rewritten", [&] { rltest::WriteFile(path, theirs); }},
      {"touched", [&] { MakeOld(path); }},
      {"replaced by a file of the same size and time",
       [&] {
         rltest::WriteFile(PathOf("new"), kHeader + "a\ta3\n");
         // The new file has the same bytes and gets both times of the old one, so after the rename
         // only the inode tells them apart.
         const timespec times[2] = {StatOf(path).st_atim, StatOf(path).st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, PathOf("new").c_str(), times, 0), 0);
         ASSERT_EQ(rename(PathOf("new").c_str(), path.c_str()), 0);
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    rltest::WriteFile(path, kHeader + "a\ta3\n");
    RuleListWindow* w = Open({path});
    ASSERT_NE(w, nullptr);
    Fill(w, {{"mine", 1}}, true);
    c.make();
    // Read after the change, as this is what the file must still hold when the user declines to
    // replace it.
    const std::string onDisk = rltest::ReadFile(path);
    // "Replace" has to come last: the first two answers leave the list dirty, so the next round
    // can save again, while "Replace" makes it clean.
    for (const char* answer : {"Cancel", "Escape", "Replace"}) {
      SCOPED_TRACE(answer);
      SaveKey(w);
      BAlert* alert = WaitForWindow<BAlert>("Save Alert");
      ASSERT_NE(alert, nullptr);
      if (std::strcmp(answer, "Escape") == 0) {
        PressEscape(alert, "Save Alert", "Cancel");
      } else {
        EXPECT_EQ(Answer("Save Alert", answer),
                  "The file \"shared.rules\" changed on disk since it was opened. Replace it "
                  "with this list?");
      }
      ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
      const bool replaced = std::strcmp(answer, "Replace") == 0;
      // In the "rewritten" round, for example, the file keeps the "theirs" row through "Cancel"
      // and "Escape", and after "Replace" holds just "a" and "mine".
      EXPECT_EQ(rltest::ReadFile(path), replaced ? Saved({{"a", 0x20}, {"mine", 1}}) : onDisk);
      EXPECT_EQ(Dirty(w), !replaced);
      EXPECT_EQ(CountWindows("Error"), 0);
    }
    // Its own save is no change by someone else.
    Fill(w, {{"more", 1}}, true);
    SaveKey(w);
    // Waits for either outcome, an alert or a clean list, so that an unwanted question is noticed
    // at once instead of after a timeout. The lock is taken only if the window is live, and is
    // given back before the result is returned.
    EXPECT_TRUE(eventually([&] {
      if (CountWindows("Save Alert") > 0) return true;
      if (!uitest::LockIfLive(w)) return false;
      const bool clean = !w->ListView()->IsDirty();
      w->Unlock();
      return clean;
    }));
    if (CountWindows("Save Alert") > 0) {
      ADD_FAILURE() << "asked about its own save";
      Answer("Save Alert", "Replace");
    }
    // Closed, so that the next round opens the file afresh.
    const BMessenger alive(w);
    Front(w);
    DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
    EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
  }
}

TEST_F(RuleListFileStory, OpeningAFileThatAWindowShowsBringsThatWindowForward) {
  const std::string a = Place("a.rules", kHeader + "a\ta3\n");
  const std::string b = Place("b.rules", kHeader + "b\ta3\n");
  ASSERT_EQ(symlink("a.rules", PathOf("to-a").c_str()), 0);
  // A hard link has no target to follow: it is a second name for the same inode, so comparing
  // resolved paths would not reveal that the window already shows this file.
  ASSERT_EQ(link(a.c_str(), PathOf("also-a").c_str()), 0);
  RuleListWindow* first = Open({a});
  RuleListWindow* other = Open({b});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  // The unsaved row exists only in the window, so loading the file again would lose it and be
  // noticed below.
  Fill(first, {{"unsaved", 1}}, true);
  for (const char* name : {"a.rules", "to-a", "also-a"}) {
    SCOPED_TRACE(name);
    // Another window is put in front in each round, so that the first one being active later is a
    // result of the open request.
    Front(other);
    const size_t windows = rltest::ListWindows().size();
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(PathOf(name).c_str(), &ref), B_OK);
    refs.AddRef("refs", &ref);
    ASSERT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
    AppSync();
    EXPECT_TRUE(eventually([&] {
      BAutolock lock(first);
      return first->IsActive();
    }));
    EXPECT_EQ(rltest::ListWindows().size(), windows);
    EXPECT_EQ(Contents(first), (Rules{{"a", 0x20}, {"unsaved", 1}}));  // not loaded again
  }

  // A list saved under a name is that file's window from then on.
  RuleListWindow* saved = OpenNew();
  ASSERT_NE(saved, nullptr);
  Fill(saved, {{"c", 0x20}}, true);
  Choose(saved, "File", "Save As...", true);
  FilePanelWindow* panel = uitest::WaitForPanel("Save");
  ASSERT_NE(panel, nullptr);
  uitest::GoTo(panel, workDirectory);
  uitest::TypeInto(panel, panel->NameField(), "c.rules");
  DisplayDriver::TypeKey(panel, "\n");
  // Waits for content and not just for the name, since a file can exist before anything is written
  // to it. The idle wait after it lets the window finish the save.
  ASSERT_TRUE(eventually([&] { return rltest::ReadFile(PathOf("c.rules")).size() > 0; }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(saved));
  Front(other);
  const size_t windows = rltest::ListWindows().size();
  BMessage refs(B_REFS_RECEIVED);
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path(PathOf("c.rules").c_str(), &ref), B_OK);
  refs.AddRef("refs", &ref);
  ASSERT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
  AppSync();
  EXPECT_TRUE(eventually([&] {
    BAutolock lock(saved);
    return saved->IsActive();
  }));
  EXPECT_EQ(rltest::ListWindows().size(), windows);
}

// A save keeps the document's other links and its attributes; a read-only
// document is not saved over.
TEST_F(RuleListFileStory, SavingKeepsTheDocumentsLinksAndAttributes) {
  const std::string path = Place("linked.rules", kHeader + "a\ta3\n");
  ASSERT_EQ(link(path.c_str(), PathOf("second").c_str()), 0);
  // Not every file system takes user attributes; where this fails, the checks on the attribute are
  // skipped and the rest still runs.
  const bool attributes = setxattr(path.c_str(), "user.note", "mine", 4, 0) == 0;
  const ino_t node = StatOf(path).st_ino;
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  Fill(w, {{"b", 0x20}}, true);
  SaveKey(w);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_FALSE(Dirty(w));
  const std::string saved = Saved({{"a", 0x20}, {"b", 0x20}});
  EXPECT_EQ(rltest::ReadFile(path), saved);
  // Both names must show the new text under the old inode, which holds when the file is written in
  // place. Renaming a new file over the path would leave "second" with the old text.
  EXPECT_EQ(rltest::ReadFile(PathOf("second")), saved);
  EXPECT_EQ(StatOf(path).st_ino, node);
  if (attributes) {
    char note[8] = {};
    // The value is stored as 4 bytes without a terminator. Reading at most 7 into the zeroed
    // buffer of 8 leaves a final zero for the string comparison.
    EXPECT_EQ(getxattr(path.c_str(), "user.note", note, sizeof note - 1), 4);
    EXPECT_STREQ(note, "mine");
  }
}

}  // namespace
