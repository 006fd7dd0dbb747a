// Opening documents that are not what a rule list usually is, through the
// whole program: devices and pipes named as files, files declined at the
// question, other line ends, rules a person typed, and files longer than a
// list holds. Nothing may hang the window, and nothing the user has may be
// marked as saved when it is not.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include "core/RuleText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

using rltest::kHeader;
using rltest::Rules;

class RuleListLoadStory : public rltest::RuleListStoryTest {
 protected:
  // Hands the program the path as the desktop does, without waiting for the
  // window: its thread may be held by what it opened.
  void Hand(const std::string& path) {
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
    refs.AddRef("refs", &ref);
    ASSERT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
  }

  // The window of a document closed with Close and the close question
  // answered "Cancel": true when the question came.
  bool CloseAsks(RuleListWindow* window) {
    Front(window);
    DisplayDriver::TypeKey(window, "w", B_COMMAND_KEY);
    const bool asked = WaitForWindow<BAlert>("Close Alert") != nullptr;
    if (asked) Answer("Close Alert", "Cancel");
    EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
    return asked && rltest::Listed(window);
  }
};

// What may be named as a file but is none. Each is answered at once, and the
// window stays an empty untitled list. `release` lets go of a window thread
// that an unguarded open or read would hold, so that a failure cannot hang.
TEST_F(RuleListLoadStory, OnlyRegularFilesOpen) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const std::string fifo = PathOf("pipe.rules");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string folder = PathOf("folder.rules");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  struct Case {
    std::string path;
    const char* reason;
    std::function<void()> release;
  };
  const Case cases[] = {
      {terminal, "It is not a regular file.", [&] { EXPECT_EQ(write(master, "\n", 1), 1); }},
      {fifo, "It is not a regular file.",
       [&] {
         const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
         if (writer >= 0) close(writer);
       }},
      {"/dev/null", "It is not a regular file.", [] {}},
      {folder, "Is a directory.", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::vector<RuleListWindow*> before = rltest::ListWindows();
    Hand(c.path);
    const std::string said = Answer("Error", "OK");
    if (said.empty()) {
      c.release();
      // A question the program should not have asked.
      if (WaitForWindow<BAlert>("File Alert") != nullptr) Answer("File Alert", "Don't open");
    }
    const size_t slash = c.path.rfind('/');
    EXPECT_EQ(said, "Failed to load\n" + c.path.substr(slash + 1) + ": " + c.reason);
    RuleListWindow* w = NewListWindow(before);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Title(w), "Untitled");
    EXPECT_TRUE(Contents(w).empty());
    EXPECT_FALSE(Dirty(w));
    BAutolock lock(w);
    EXPECT_FALSE(w->IsBound());
  }
  close(master);
}

TEST_F(RuleListLoadStory, AFileThatGoesAwayGivesTheSystemsReason) {
  const std::string path = Place("gone.rules", kHeader);
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  BMessage refs(B_REFS_RECEIVED);
  refs.AddRef("refs", &ref);
  ASSERT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
  EXPECT_EQ(Answer("Error", "OK"), "Failed to load\ngone.rules: No such file or directory.");
}

// "Don't open" leaves the window as it was: untitled and unbound, so that a
// later Save cannot overwrite the declined file, or bound to its own file
// with the user's edits still unsaved.
TEST_F(RuleListLoadStory, DontOpenLeavesTheWindowAsItWas) {
  const std::string foreign = "shopping\nmilk\tA2\n";
  const std::string notes = Place("notes.txt", foreign);
  Hand(notes);
  Answer("File Alert", "Don't open");
  ASSERT_TRUE(eventually([&] { return !rltest::ListWindows().empty(); }));
  RuleListWindow* fresh = rltest::ListWindows().back();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(fresh));
  EXPECT_EQ(Title(fresh), "Untitled");
  {
    BAutolock lock(fresh);
    EXPECT_FALSE(fresh->IsBound());
  }
  Fill(fresh, {{"mine", 0x20}}, true);
  Front(fresh);
  DisplayDriver::TypeKey(fresh, "s", B_COMMAND_KEY);
  EXPECT_NE(uitest::WaitForPanel("Save"), nullptr);
  EXPECT_EQ(rltest::ReadFile(notes), foreign);

  const std::string path = Place("list.rules", kHeader + "a\ta3\n");
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  entry_ref bound;
  ASSERT_EQ(get_ref_for_path(path.c_str(), &bound), B_OK);
  Fill(w, {{"b", 0x8}}, true);
  rltest::WriteFile(path, foreign);  // meanwhile, someone else's file
  Choose(w, "File", "Revert", true);
  Answer("Revert Alert", "Revert");
  Answer("File Alert", "Don't open");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Contents(w), (Rules{{"a", 0x20}, {"b", 0x8}}));
  EXPECT_TRUE(Dirty(w));
  EXPECT_EQ(Title(w), "list.rules");
  {
    BAutolock lock(w);
    EXPECT_TRUE(w->IsBound());
    // The unsaved list still belongs to its file.
    BMallocIO document;
    entry_ref origin;
    EXPECT_TRUE(w->UnsavedDocument(&document, &origin));
    EXPECT_EQ(origin, bound);
  }
  EXPECT_TRUE(CloseAsks(w));
  EXPECT_EQ(rltest::ReadFile(path), foreign);
}

// Whatever ends the lines, the last line too, every rule comes in, and a
// rule in the community's form means what it says; a list saved again
// ends its lines with line feeds alone.
TEST_F(RuleListLoadStory, EveryLineLoads) {
  const std::string header = "%Combrix vers.1.0";
  struct Case {
    const char* what;
    std::string bytes;
    Rules rules;
  };
  const Rules two = {{"a", 0x40000}, {"b", 0x20}};
  const Case cases[] = {
      {"carriage returns", header + "\ra\tA2\rb\ta3\r", two},
      {"both", header + "\r\na\tA2\r\nb\ta3\r\n", two},
      {"no line end after the last", header + "\na\tA2\nb\ta3", two},
      {"a rule a person typed", header + "\nfoo\tB2/S34H\n", {{"foo", 0x001C07E0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Place("lines.rules", c.bytes);
    RuleListWindow* w = Open({path});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Contents(w), c.rules);
    EXPECT_FALSE(Dirty(w));
    EXPECT_EQ(CountWindows("Load Alert"), 0);
    Fill(w, {{"new", 0}}, true);
    Front(w);
    DisplayDriver::TypeKey(w, "s", B_COMMAND_KEY);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    std::string saved = kHeader;
    for (const auto& [name, rule] : c.rules)
      saved += name + "\t" + Rule2String(rule).String() + "\n";
    EXPECT_EQ(rltest::ReadFile(path), saved + "new\t \n");
    // Closed: a file that a window shows would only bring it forward.
    const BMessenger alive(w);
    DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
    EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
  }
}

// A file holding more than a list keeps: the alert says what was left out,
// and the shorter list counts as changed, so closing asks first.
TEST_F(RuleListLoadStory, WhatALongFileLosesIsSaidAndCountsAsAChange) {
  std::string many = kHeader;
  for (int i = 0; i < 1500; i++)
    many += "r" + std::to_string(i) + "\ta3\n";
  // 62 bytes and a character of two: the cut keeps the character whole.
  const std::string longName = std::string(62, 'n') + "\xC3\xA9";
  struct Case {
    const char* what;
    std::string bytes;
    int32 rows;
    std::string last;
    std::string said;
  };
  const Case cases[] = {
      {"1500 rules", many, 1000, "r999",
       "500 rules were left out: a list holds at most 1000 rules."},
      {"a long name", kHeader + "a\ta3\n" + longName + "\ta3\n", 2, std::string(62, 'n'),
       "1 name was shortened to at most 63 bytes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Place("long.rules", c.bytes);
    RuleListWindow* w = Open({path});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Answer("Load Alert", "OK"), "Not all of the file could be loaded:\n" + c.said +
                                              "\nSaving replaces the file with what the list "
                                              "holds.");
    const Rules rows = Contents(w);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows));
    EXPECT_EQ(rows.back().first, c.last);
    EXPECT_EQ(Title(w), "long.rules");
    EXPECT_TRUE(Dirty(w));
    EXPECT_TRUE(CloseAsks(w));
    EXPECT_EQ(rltest::ReadFile(path), c.bytes);
    // Closed: a file that a window shows would only bring it forward.
    Fill(w, {}, false);
    const BMessenger alive(w);
    DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
    EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
  }
}

}  // namespace
