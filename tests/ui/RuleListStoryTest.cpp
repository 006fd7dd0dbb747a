// Stories of the rule library, told through the whole program: documents
// opened as the desktop hands them over, rules picked into the engine,
// added, saved, reverted, dragged, copied and pasted, and the quit walk.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include "core/RuleText.h"
#include "interface/ScrollBar.h"
#include "storage/FilePanel.h"
#include "ui/RuleFileFilter.h"

#include <sys/xattr.h>

namespace {

using rltest::kHeader;
using rltest::Rules;
namespace ep = engine_protocol;

// A story opens lists by message, drives them with mouse and keys, waits for the windows involved
// to go idle, and then reads back rows, dirty flags, files or the messages caught by the tap. The
// waits matter because windows run on their own threads: a read straight after a click could still
// see the state before it. Where a key or an answer may end a window, a BMessenger is made
// beforehand and asked IsValid(), since the window pointer must not be used once the window is
// gone.
class RuleListStory : public rltest::RuleListStoryTest {};

TEST_F(RuleListStory, ARowClickedSendsItsRuleOnceThroughTheRulePanel) {
  const std::string path =
      Place("three.rules", kHeader + "one\ta3\ntwo\ta3456 A2B2C2\nthree\t A0\n");
  RuleListWindow* w = Open({path});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Title(w), "three.rules");
  // The text after the tab is turned into bits: "a3" alone is 0x20, and that bit is set again in
  // the second row's 0x001C1920. The third row's rule starts with a space, because its part before
  // the separator is empty.
  EXPECT_EQ(Contents(w), (Rules{{"one", 0x20}, {"two", 0x001C1920}, {"three", 0x10000}}));
  EXPECT_FALSE(Dirty(w));
  {
    BAutolock lock(w);
    EXPECT_TRUE(w->IsBound());
    EXPECT_EQ(w->Frame().LeftTop(), BPoint(540, 200));
  }
  // Traffic from start-up and opening has to be through before the tap is emptied, or it would be
  // counted with the click.
  Sync();
  tap.Clear();
  ClickRow(w, 2);
  // The rule travels from the list through the rule panel to the engine, so the panel must have
  // finished before the tap is read.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  const std::vector<BMessage> sent = tap.Messages(ep::kSetRule);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(uitest::Int32Of(sent[0], ep::kRuleField, 0), 0x10000);
  EXPECT_EQ(EngineRule(), 0x10000u);
  EXPECT_FALSE(Dirty(w));  // selecting changes nothing
  // Deselecting with the space bar sends nothing.
  DisplayDriver::TypeKey(w, " ");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  Sync();
  // The tap was not cleared after the click, so a count still at 1 means the space bar added
  // nothing.
  EXPECT_EQ(tap.Count(ep::kSetRule), 1);
  EXPECT_EQ(Selected(w), -1);
}

TEST_F(RuleListStory, OneWindowPerMessageLoadingOnlyItsFirstFile) {
  const std::string a = Place("a.rules", kHeader + "a\ta3\n");
  const std::string b = Place("b.rules", kHeader + "b\ta3\n");
  // Both refs travel in a single message, and the window takes its rows from a.rules, the first of
  // them.
  RuleListWindow* first = Open({a, b});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Contents(first), (Rules{{"a", 0x20}}));
  RuleListWindow* empty = OpenNew();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Title(empty), "Untitled");
  EXPECT_TRUE(Contents(empty).empty());
  EXPECT_FALSE(Dirty(empty));
  BAutolock lock(empty);
  EXPECT_FALSE(empty->IsBound());
  // A step down and right of the list still open.
  EXPECT_EQ(empty->Frame().LeftTop(), BPoint(560, 220));
}

TEST_F(RuleListStory, AForeignFileAsksFirst) {
  // The first line is not the header, which is what brings up the alert. Once opened, that line
  // yields no row, and "milk" is read with A2 as 0x40000.
  const std::string path = Place("notes.txt", "shopping\nmilk\tA2\n");
  for (const char* answer : {"Don't open", "Open"}) {
    SCOPED_TRACE(answer);
    const std::vector<RuleListWindow*> before = rltest::ListWindows();
    // Sent by hand and not through Open(), which returns after a new window is up and idle; here
    // the alert has to be answered in between.
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    refs.AddRef("refs", &ref);
    be_app_messenger.SendMessage(&refs);
    EXPECT_EQ(Answer("File Alert", answer),
              "This file may not be created by Combrix Application. Are you sure you want to "
              "load from the file?");
    // The window from the first pass stays open, so the count is compared with the one taken at
    // the start of this pass. A list appears after either answer, even "Don't open".
    ASSERT_TRUE(eventually([&] { return rltest::ListWindows().size() == before.size() + 1; }));
    RuleListWindow* w = rltest::ListWindows().back();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    // Declined, the file is not the window's.
    const bool opened = std::strcmp(answer, "Open") == 0;
    EXPECT_EQ(Title(w), opened ? "notes.txt" : "Untitled");
    {
      BAutolock lock(w);
      EXPECT_EQ(w->IsBound(), opened);
    }
    EXPECT_FALSE(Dirty(w));
    EXPECT_EQ(Contents(w), opened ? (Rules{{"milk", 0x40000}}) : Rules{});
  }
}

TEST_F(RuleListStory, AddSaveAsRevert) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  // Read before the dialog opens, as the expected rule is whatever the engine holds at this point
  // and not a fixed number.
  const uint32 current = EngineRule();
  Choose(w, "Edit", "Add Current Rule...", true);
  BWindow* dialog = WaitForWindow("Name Input");
  ASSERT_NE(dialog, nullptr);
  for (const char* key : {"m", "i", "n", "e"})
    DisplayDriver::TypeKey(dialog, key);
  const BMessenger dialogAlive(dialog);
  DisplayDriver::TypeKey(dialog, "\n");
  ASSERT_TRUE(eventually([&] { return !dialogAlive.IsValid(); }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Contents(w), (Rules{{"mine", current}}));
  EXPECT_TRUE(Dirty(w));

  Choose(w, "File", "Save As...", true);
  FilePanelWindow* panel = uitest::WaitForPanel("Save");
  ASSERT_NE(panel, nullptr);
  {
    BAutolock lock(w);
    EXPECT_NE(w->SavePanel(), nullptr);
  }
  uitest::GoTo(panel, workDirectory);
  uitest::TypeInto(panel, panel->NameField(), "saved.rules");
  const BMessenger panelAlive(panel);
  DisplayDriver::TypeKey(panel, "\n");
  // The panel reports that it closed, and the window lets it go.
  ASSERT_TRUE(eventually([&] { return !panelAlive.IsValid(); }));
  // The panel's end is news to the list window as well; it must have handled that message before
  // SavePanel() can read null.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  {
    BAutolock lock(w);
    EXPECT_EQ(w->SavePanel(), nullptr);
    EXPECT_TRUE(w->IsBound());
  }
  const std::string saved = kHeader + "mine\t" + Rule2String(current).String() + "\n";
  EXPECT_EQ(rltest::ReadFile(PathOf("saved.rules")), saved);
  EXPECT_EQ(Title(w), "saved.rules");
  EXPECT_FALSE(Dirty(w));
  char type[64] = {};
  const ssize_t typeLength =
      getxattr(PathOf("saved.rules").c_str(), "user.mime_type", type, sizeof type - 1);
  // errno is looked at just when the call failed, and a file system without user attributes is let
  // off. Any other failure leaves the zeroed buffer as an empty string, which then fails the
  // comparison. Reading one byte less than the buffer keeps the text terminated.
  if (typeLength >= 0 || errno != ENOTSUP) {
    EXPECT_STREQ(type, "text/plain");
  }

  // Fill appends, so the list is now "mine", "extra" and dirty; reverting has to drop the second
  // row and clear the flag.
  Fill(w, {{"extra", 1}}, true);
  Choose(w, "File", "Revert", true);
  EXPECT_EQ(Answer("Revert Alert", "Revert"),
            "Revert to the last saved virsion of: \n   \"saved.rules\"?");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(Contents(w), (Rules{{"mine", current}}));
  EXPECT_FALSE(Dirty(w));
  // Saving a clean list does nothing; a modified bound one goes straight to
  // its file.
  Front(w);
  DisplayDriver::TypeKey(w, "s", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(rltest::ReadFile(PathOf("saved.rules")), saved);
  // Rule 0 has nothing on either side of the separator, so its text is the lone space and the row
  // is saved as "more", tab, space.
  Fill(w, {{"more", 0}}, true);
  DisplayDriver::TypeKey(w, "s", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(rltest::ReadFile(PathOf("saved.rules")), saved + "more\t \n");
  EXPECT_FALSE(Dirty(w));
}

TEST_F(RuleListStory, EachAnswerOfTheCloseAlert) {
  const std::string old = kHeader + "a\ta3\n";
  const std::string path = Place("list.rules", old);
  // Saving writes the separating space even when nothing follows it, so the row loaded as "a3"
  // comes back as "a3 " and the first line differs from the old file too.
  const std::string both = kHeader + "a\ta3 \nb\ta3 \n";
  struct Case {
    const char* answer;
    bool bound;
    bool closes;
    std::string file;  // the file afterwards: the document's, or the one the panel saved
  };
  const Case cases[] = {
      {"Cancel", true, false, old},
      {"Don't save", true, true, old},
      {"Save", true, true, both},
      {"Save", false, false, both},  // untitled: the save panel instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.bound ? " bound" : " untitled"));
    // The bound "Save" row rewrites this file, so it is put back to one row before each case opens
    // it.
    rltest::WriteFile(path, old);
    RuleListWindow* w = c.bound ? Open({path}) : OpenNew();
    ASSERT_NE(w, nullptr);
    // An untitled list gets row "a" by hand, so both kinds hold "a" and "b" when saved and can
    // share one expected text.
    if (!c.bound) Fill(w, {{"a", 0x20}});
    Fill(w, {{"b", 0x20}}, true);
    const BMessenger alive(w);
    Front(w);
    DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
    const std::string title = c.bound ? "list.rules" : "Untitled";
    EXPECT_EQ(Answer("Close Alert", c.answer),
              "Save changes to the document: \n    \"" + title + "\"?");
    if (c.closes) {
      EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
    } else {
      ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
      EXPECT_TRUE(rltest::Listed(w));
      BAutolock lock(w);
      // A window that stays has a save panel just in the untitled case; after "Cancel" on the
      // bound one there is none.
      EXPECT_EQ(w->SavePanel() != nullptr, !c.bound);
    }
    if (c.bound) {
      EXPECT_EQ(rltest::ReadFile(path), c.file);
      // The next row opens the file in a window of its own.
      if (!c.closes) {
        {
          BAutolock lock(w);
          w->ListView()->SetDirty(false);
        }
        DisplayDriver::TypeKey(w, "w", B_COMMAND_KEY);
        EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
      }
      continue;
    }
    // The panel that opened saves the list, and the window stays, bound.
    FilePanelWindow* panel = uitest::WaitForPanel("Save");
    ASSERT_NE(panel, nullptr);
    uitest::GoTo(panel, workDirectory);
    uitest::TypeInto(panel, panel->NameField(), "panel.rules");
    DisplayDriver::TypeKey(panel, "\n");
    // Polled, because the save happens after the key is handled. Until the file exists ReadFile
    // returns an empty string, which does not match.
    EXPECT_TRUE(eventually([&] { return rltest::ReadFile(PathOf("panel.rules")) == c.file; }));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    EXPECT_TRUE(alive.IsValid());
    EXPECT_EQ(Title(w), "panel.rules");
    EXPECT_FALSE(Dirty(w));
    // The untitled list went to panel.rules, so list.rules must still hold what was written at the
    // top of the pass.
    EXPECT_EQ(rltest::ReadFile(path), old);
  }
  // A clean list closes without a question.
  RuleListWindow* clean = Open({path});
  const BMessenger alive(clean);
  Front(clean);
  DisplayDriver::TypeKey(clean, "w", B_COMMAND_KEY);
  EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
  EXPECT_EQ(CountWindows("Close Alert"), 0);
}

TEST_F(RuleListStory, ALongListScrollsByItsBar) {
  RuleListWindow* w = OpenNew();
  ASSERT_NE(w, nullptr);
  Rules many;
  // Sixty rows are more than the window can show, so there is something to scroll.
  for (int i = 0; i < 60; i++)
    many.emplace_back("rule " + std::to_string(i), i);
  Fill(w, many);
  Front(w);
  BPoint track;
  {
    BAutolock lock(w);
    // The window is narrower than the frame it was given: the bar still
    // lies inside it, along its right edge.
    EXPECT_EQ(w->Bounds().Width(), 200);
    BScrollBar* bar = w->ListView()->ScrollBar(B_VERTICAL);
    ASSERT_NE(bar, nullptr);
    // The bar's bounds go to screen coordinates and then back by the window's corner, which gives
    // its place inside the window however deeply it is nested.
    const BRect inWindow =
        bar->ConvertToScreen(bar->Bounds()).OffsetByCopy(-w->Frame().left, -w->Frame().top);
    EXPECT_LE(inWindow.right, w->Bounds().right);
    EXPECT_GE(inWindow.left, w->Bounds().right - 20);
    EXPECT_EQ(w->ListView()->Bounds().top, 0);
    // Low on the track, below the thumb: a page down.
    track = BPoint(w->Bounds().right - 7, w->Bounds().bottom - 60);
  }
  DisplayDriver::Click(w, track);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  BAutolock lock(w);
  EXPECT_GT(w->ListView()->Bounds().top, 0);
  EXPECT_EQ(w->ListView()->CurrentSelection(), -1);  // the click went to the bar
}

// Presses on a selected row, moves past the drag threshold and releases at
// `to`, all in the coordinates of `window`.
void Drag(RuleListWindow* window, BPoint from, BPoint to) {
  // The first click selects the row; the press that follows is the one that starts the drag.
  DisplayDriver::Click(window, from);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  DisplayDriver::MouseDown(window, from);
  DisplayDriver::MouseMoved(window, from + BPoint(0, 3), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseMoved(window, from + BPoint(0, 7), B_PRIMARY_MOUSE_BUTTON);
  // The source must have handled these moves and begun its drag before the pointer jumps to `to`,
  // which may lie outside the window.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  DisplayDriver::MouseMoved(window, to, B_PRIMARY_MOUSE_BUTTON);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  DisplayDriver::MouseUp(window, to);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
}

TEST_F(RuleListStory, MovesWithinAList) {
  struct Case {
    int32 from;
    int32 to;
    std::vector<std::string> order;
  };
  // `to` is the row dropped on and also the index the row ends at. Taking "a" from 0 leaves b, c,
  // d, and putting it in at 2 gives b, c, a, d.
  const Case cases[] = {
      {0, 2, {"b", "c", "a", "d"}},
      {3, 1, {"a", "d", "b", "c"}},
      {1, 1, {"a", "b", "c", "d"}},
      {1, -1, {"a", "c", "d", "b"}},  // below the last row: to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    RuleListWindow* w = OpenNew();
    ASSERT_NE(w, nullptr);
    Fill(w, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    // For -1 the drop point is 40 below the centre of the last row, in the empty part of the list.
    const BPoint to = c.to >= 0 ? Row(w, c.to) : Row(w, 3) + BPoint(0, 40);
    Drag(w, Row(w, c.from), to);
    std::vector<std::string> order;
    for (const auto& [name, rule] : Contents(w)) {
      order.push_back(name);
      // The rules were numbered after the names, a as 1 up to d as 4, so this shows that a rule
      // moved together with its name.
      EXPECT_EQ(rule, static_cast<uint32>(name[0] - 'a' + 1));
    }
    EXPECT_EQ(order, c.order);
    // Fill left the list clean, so the drop set the flag, even in the case from 1 to 1 where the
    // order stays the same.
    EXPECT_TRUE(Dirty(w));
  }
}

TEST_F(RuleListStory, ADragToAnotherWindowCopies) {
  RuleListWindow* from = OpenNew();
  RuleListWindow* to = OpenNew();
  ASSERT_NE(to, nullptr);
  Fill(from, {{"a", 1}, {"b", 2}});
  Fill(to, {{"x", 7}, {"y", 8}});
  // New lists open a small step apart and would overlap; moved to the left, the target row is not
  // covered by the source window.
  DisplayDriver::Move(to, BPoint(100, 200));
  ASSERT_TRUE(eventually([&] {
    BAutolock lock(to);
    return to->Frame().LeftTop() == BPoint(100, 200);
  }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  // Drag takes points in the source window's coordinates, so the row's centre goes to the screen
  // by one corner and back by the other. With the source at (540, 200), a point (x, y) in the
  // target becomes (x - 440, y). The windows are locked one after the other, never both at once.
  BPoint target = Row(to, 1);
  {
    BAutolock lockTo(to);
    target += to->Frame().LeftTop();
  }
  {
    BAutolock lockFrom(from);
    target -= from->Frame().LeftTop();
  }
  Drag(from, Row(from, 1), target);
  // Drag waits for the source window; the drop is handled on the target's own thread.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  EXPECT_EQ(Contents(from), (Rules{{"a", 1}, {"b", 2}}));
  EXPECT_FALSE(Dirty(from));
  EXPECT_EQ(Contents(to), (Rules{{"x", 7}, {"b", 2}, {"y", 8}}));
  EXPECT_TRUE(Dirty(to));
}

TEST_F(RuleListStory, CopyInOneWindowPasteInAnother) {
  RuleListWindow* a = OpenNew();
  RuleListWindow* b = OpenNew();
  ASSERT_NE(b, nullptr);
  Fill(a, {{"first", 1}, {"second", 0x001C1920}});
  Fill(b, {{"x", 7}});
  ClickRow(a, 1);
  DisplayDriver::TypeKey(a, "c", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(a));
  // The selected row decides where the paste goes: the new row is put before it and becomes the
  // selection, at index 0.
  ClickRow(b, 0);
  DisplayDriver::TypeKey(b, "v", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(b));
  EXPECT_EQ(Contents(b), (Rules{{"second", 0x001C1920}, {"x", 7}}));
  EXPECT_EQ(Selected(b), 0);
  EXPECT_TRUE(Dirty(b));
  EXPECT_EQ(Contents(a), (Rules{{"first", 1}, {"second", 0x001C1920}}));
  // Cut takes the row away and keeps it for the next paste.
  ClickRow(a, 0);
  DisplayDriver::TypeKey(a, "x", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(a));
  EXPECT_EQ(Contents(a), (Rules{{"second", 0x001C1920}}));
  ClickRow(b, 1);
  DisplayDriver::TypeKey(b, " ");  // nothing selected: the paste appends
  DisplayDriver::TypeKey(b, "v", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(b));
  EXPECT_EQ(Contents(b), (Rules{{"second", 0x001C1920}, {"x", 7}, {"first", 1}}));
}

TEST_F(RuleListStory, TheQuitWalkStopsAtTheFirstRefusal) {
  // The names give the order in which the lists are asked, not the order of opening. `first` is
  // left clean, so it closes without an alert, and `second` is the first that can refuse.
  RuleListWindow* third = OpenNew();
  RuleListWindow* second = OpenNew();
  RuleListWindow* first = OpenNew();
  ASSERT_NE(first, nullptr);
  Fill(third, {{"c", 3}}, true);
  Fill(second, {{"b", 2}}, true);
  // Activation orders the walk: the last activated is asked first.
  for (RuleListWindow* w : {third, second, first}) {
    DisplayDriver::Activate(w);
    // Activation moves a window to the end of the list, so after the loop the order is third,
    // second, first, and the walk runs from the back.
    ASSERT_TRUE(eventually([&] { return rltest::ListWindows().back() == w; }));
  }
  const BMessenger firstAlive(first);
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  Answer("Close Alert", "Cancel");
  EXPECT_TRUE(eventually([&] { return !firstAlive.IsValid(); }));
  Sync();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(second));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(third));
  EXPECT_EQ(CountWindows("Close Alert"), 0);  // the third was not asked
  EXPECT_EQ(rltest::ListWindows(), (std::vector<RuleListWindow*>{third, second}));
  // The refusal ends the whole quit: the other windows of the program stay, though one list has
  // already closed.
  EXPECT_TRUE(BMessenger(control).IsValid());
  EXPECT_TRUE(BMessenger(rule).IsValid());
}

TEST(RuleFileFilterTest, FoldersLinksAndText) {
  struct Case {
    mode_t mode;
    const char* type;
    bool shown;
  };
  // Folders and links are shown by their mode. For plain files the type has to begin with "text":
  // "textual/odd" passes without a slash after those four letters, while "tex" is too short.
  const Case cases[] = {
      {S_IFDIR, "inode/directory", true},
      {S_IFLNK, "inode/symlink", true},
      {S_IFREG, "text/plain", true},
      {S_IFREG, "text/x-rule-list", true},
      {S_IFREG, "textual/odd", true},
      {S_IFREG, "image/png", false},
      {S_IFREG, "tex", false},
      {S_IFREG, "", false},
      {S_IFREG, nullptr, false},
  };
  RuleFileFilter filter;
  for (const Case& c : cases) {
    struct stat st = {};
    st.st_mode = c.mode | 0644;
    entry_ref ref;
    // The ref is unset and the node null, so the decision has to come from the mode and the type.
    // A null type hides a plain file, and it is replaced in the message because a null string
    // cannot be streamed.
    EXPECT_EQ(filter.Filter(&ref, nullptr, &st, c.type), c.shown) << (c.type ? c.type : "null");
  }
}

}  // namespace
