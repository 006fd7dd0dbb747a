// Menu fields and pop-up menus: the field shows the marked item, opens
// its menu over itself and follows the user's choice.
#include "MenuTestSupport.h"

#include "../../Eventually.h"
#include "interface/MenuField.h"
#include "interface/PopUpMenu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace itest;
using namespace mtest;

namespace {

// A host window holds a field whose pop-up menu opens in a window of its own, with its own thread.
// Tests send input through the host, wait with Settle() while the menu may be open, and then
// compare the field's title or the lines in fLog. TearDown() closes the host while fLog still
// exists, as the host was given a pointer to it.
class MenuFieldTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fHost = new MenuHost(Rect(200, 300, 499, 399), &fLog);
    fMenu = new BPopUpMenu("dots");
    for (const char* size : {"1", "2", "4", "8"}) {
      // Subtracting '0' turns the one-digit label into its number, "8" into 8. A longer label
      // would give just its first digit.
      auto* m = new BMessage('DOTS');
      m->AddInt32("size", size[0] - '0');
      fMenu->AddItem(new BMenuItem(size, m));
    }
    // Marked before the field is made, so "2" is its title from the start.
    fMenu->ItemAt(1)->SetMarked(true);
    fField = new BMenuField(Rect(10, 40, 209, 59), "field", "Dot Size:", fMenu);
    fHost->AddChild(fField);
    fHost->Show();
    Idle(fHost);
    // Tests compare whole logs, so lines from opening the host must not be left in.
    fLog.Clear();
  }
  void TearDown() override { Close(fHost); }
  // The order matters: the host handles the input first, and only then can the menu have a window
  // to wait for. With the menu closed, Window() is null and the second wait is skipped.
  void Settle() {
    Idle(fHost);
    if (BWindow* w = fMenu->Window()) Idle(w);
  }
  // Copies the label while the lock is held, since the host's thread may change it when a choice
  // is made.
  std::string Shown() {
    BAutolock lock(fHost);
    return fField->MenuItem()->Label();
  }
  // x counts from the field's left edge. With the divider at 99, 150 falls on the title and 20 on
  // the label.
  BPoint FieldPoint(float x) { return fField->Frame().LeftTop() + BPoint(x, 8); }

  Log fLog;
  MenuHost* fHost = nullptr;
  BPopUpMenu* fMenu = nullptr;
  BMenuField* fField = nullptr;
};

TEST_F(MenuFieldTest, TheFieldShowsTheMarkedItemBesideItsLabel) {
  EXPECT_STREQ(fField->Label(), "Dot Size:");
  // 199 / 2 is 99.5, taken down to a whole pixel. The menu bar starts on the next one, 100.
  EXPECT_EQ(fField->Divider(), 99);  // half of 199
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(fField->MenuBar()->Frame().left, 100);
  EXPECT_EQ(fField->Menu(), fMenu);
  EXPECT_TRUE(fMenu->IsRadioMode());
  EXPECT_TRUE(fMenu->IsLabelFromMarked());
}

TEST_F(MenuFieldTest, AClickOpensTheMenuWithTheMarkedItemOverTheField) {
  DisplayDriver::Click(fHost, FieldPoint(150));
  Settle();
  ASSERT_NE(fMenu->Window(), nullptr);
  // The field and the open menu are in different windows, so both rectangles are brought to screen
  // coordinates before they are compared.
  BRect field = fField->MenuBar()->ConvertToScreen(fField->MenuBar()->Bounds());
  BRect marked = fMenu->ConvertToScreen(fMenu->ItemAt(1)->Frame());
  BPoint centre((marked.left + marked.right) / 2, (marked.top + marked.bottom) / 2);
  EXPECT_TRUE(field.Contains(centre)) << "the marked item sits over the field";
  // Its label starts where the field's title does, and the menu covers the field.
  EXPECT_EQ(marked.left + BMenuItem::kLabelInset, field.left + BMenuBar::kFieldTextInset);
  BRect menu = fMenu->Window()->Frame();
  EXPECT_LE(menu.left, field.left);
  EXPECT_GE(menu.right, field.right);
  EXPECT_EQ(Lines(fLog.Lines()), (Lines{"beginning"}));
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  // The host is waited for twice here and in other tests, so that a message reaching it after the
  // first wait is handled too before the results are read.
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fMenu->Window(), nullptr);
}

TEST_F(MenuFieldTest, ChoosingMarksTheItemAndRenamesTheField) {
  // A click on the label opens the menu too.
  DisplayDriver::Click(fHost, FieldPoint(20));
  Settle();
  ASSERT_NE(fMenu->Window(), nullptr);
  DisplayDriver::Click(fHost, ItemPoint(fHost, fMenu, 3));
  Idle(fHost);
  Idle(fHost);
  // The log also fixes the order: the item's message arrives before the menu is reported as ended.
  EXPECT_EQ(fLog.Lines(), (Lines{"beginning", "DOTS index 3 from 8", "ended"}));
  EXPECT_EQ(Shown(), "8");
  {
    BAutolock lock(fHost);
    EXPECT_TRUE(fMenu->ItemAt(3)->IsMarked());
    EXPECT_FALSE(fMenu->ItemAt(1)->IsMarked());
    EXPECT_EQ(fMenu->FindMarked(), fMenu->ItemAt(3));
    // Marking from the program renames it as well.
    fMenu->ItemAt(0)->SetMarked(true);
    // In radio mode marking one item takes the mark from the other.
    EXPECT_FALSE(fMenu->ItemAt(3)->IsMarked());
  }
  EXPECT_EQ(Shown(), "1");
}

TEST_F(MenuFieldTest, TheFieldDrawsItsTitleAndFollowsTheChoiceOnScreen) {
  // The title's text: dark pixels right of the divider; count them per choice.
  auto ink = [this] {
    // Waits for drawing to finish before reading pixels. The menu bar's frame is in the field's
    // coordinates, so it is converted to the host's. Two pixels at the edges and the last 18 on
    // the right are left out, which keeps the border and the arrow from counting as text.
    Idle(fHost);
    BRect bar = fField->ConvertToParent(fField->MenuBar()->Frame());
    int dark = 0;
    for (float x = bar.left + 2; x < bar.right - 18; x++) {
      for (float y = bar.top + 2; y < bar.bottom - 2; y++) {
        rgb_color c = DisplayDriver::PixelAt(fHost, BPoint(x, y));
        dark += c.red < 80 ? 1 : 0;
      }
    }
    return dark;
  };
  int two = ink();
  EXPECT_GT(two, 0);
  {
    BAutolock lock(fHost);
    fMenu->ItemAt(2)->SetLabel("1000");
    fMenu->ItemAt(2)->SetMarked(true);
  }
  EXPECT_GT(ink(), two) << "a longer title draws more";
  // A title too long for the field stops before the arrow.
  {
    BAutolock lock(fHost);
    // The item is already marked, so changing its label alone must reach the field.
    fMenu->ItemAt(2)->SetLabel("Monochrome Monochrome Monochrome");
  }
  Idle(fHost);
  EXPECT_EQ(Shown(), "Monochrome Monochrome Monochrome")
      << "renaming the marked item renames the field";
  BRect bar = fField->ConvertToParent(fField->MenuBar()->Frame());
  int spill = 0;
  for (float x = bar.right - 15; x <= bar.right - 14; x++) {  // between the text and the arrow
    for (float y = bar.top + 2; y < bar.bottom - 2; y++)
      spill += DisplayDriver::PixelAt(fHost, BPoint(x, y)).red < 80;
  }
  EXPECT_EQ(spill, 0);
}

TEST_F(MenuFieldTest, TheKeyboardOpensAFocusedFieldAndEscapeLeavesItAlone) {
  {
    BAutolock lock(fHost);
    fField->MakeFocus(true);
  }
  DisplayDriver::TypeKey(fHost, " ");
  Settle();
  ASSERT_NE(fMenu->Window(), nullptr);
  // Opening by key lights the marked item at index 1, not the first one, so a single Down then
  // moves to index 2.
  EXPECT_EQ(fMenu->_Highlighted(), 1) << "the marked item is lit";
  DisplayDriver::TypeKey(fHost, kDownKey);
  Settle();
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Shown(), "2");
  // The first Down just opens the menu with "2" lit. The second moves to "4", and Enter takes it.
  DisplayDriver::TypeKey(fHost, kDownKey);
  Settle();
  DisplayDriver::TypeKey(fHost, kDownKey);
  Settle();
  DisplayDriver::TypeKey(fHost, "\n");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Shown(), "4");
  // Escape was pressed earlier with this same item lit. A count of one shows that leaving the menu
  // sent nothing.
  EXPECT_EQ(fLog.Count("DOTS index 2 from 4"), 1);
}

// The pointer rests where another item of the menu opens, and the desktop
// tells of it over the new menu window; the keys, not the pointer, say
// which item is lit.
TEST_F(MenuFieldTest, AFieldOpenedByKeyLightsItsMarkedItemUnderARestingPointer) {
  struct Case {
    const char* key;
    float below;  // where the pointer rests, from the field's middle
  };
  const Case cases[] = {{" ", 0}, {" ", 20}, {" ", 40}, {" ", -20}, {"\n", 20}, {kDownKey, 40}};
  for (const auto& [key, below] : cases) {
    SCOPED_TRACE(std::to_string(key[0]) + " " + std::to_string(below));
    {
      BAutolock lock(fHost);
      fField->MakeFocus(true);
    }
    // FieldPoint() is 8 below the field's top, so 2 more brings the point to the middle of the 20
    // pixel field. A case of -20 then rests above the field, and 20 or 40 below it.
    const BPoint rest = FieldPoint(150) + BPoint(0, 2 + below);
    DisplayDriver::MouseMoved(fHost, rest);
    Idle(fHost);
    DisplayDriver::TypeKey(fHost, key);
    Settle();
    ASSERT_NE(fMenu->Window(), nullptr);
    // The same point is sent again now that the menu is open. It reports a pointer that has not
    // moved, so the lit item must stay.
    DisplayDriver::MouseMoved(fHost, rest);
    Idle(fHost);
    EXPECT_EQ(fMenu->_Highlighted(), 1) << "the marked item is lit";
    // Leaves the mark unchanged and the menu closed, so that the next case starts from the same
    // state.
    DisplayDriver::TypeKey(fHost, kEscapeKey);
    Idle(fHost);
    Idle(fHost);
  }
}

TEST_F(MenuFieldTest, ADisabledFieldDoesNotOpen) {
  {
    BAutolock lock(fHost);
    fField->SetEnabled(false);
    EXPECT_FALSE(fField->IsEnabled());
    EXPECT_FALSE(fMenu->IsEnabled());
  }
  DisplayDriver::Click(fHost, FieldPoint(150));
  Settle();
  EXPECT_EQ(fMenu->Window(), nullptr);
  // An empty log shows that the click did not even begin a menu, beyond leaving no window open.
  EXPECT_TRUE(fLog.Lines().empty());
}

TEST_F(MenuFieldTest, TheMarkedItemDrawsACheckMark) {
  DisplayDriver::Click(fHost, FieldPoint(150));
  Settle();
  BWindow* w = fMenu->Window();
  ASSERT_NE(w, nullptr);
  // The mark sits left of the label: ink there for item 1 only.
  auto markInk = [&](int32 index) {
    // Reads a strip 16 pixels wide at the item's left, from 2 to 17, where the check mark goes and
    // the label does not reach.
    BRect f = fMenu->ItemAt(index)->Frame();
    int dark = 0;
    for (float x = f.left + 2; x < f.left + 18; x++) {
      for (float y = f.top + 1; y < f.bottom; y++)
        dark += DisplayDriver::PixelAt(w, BPoint(x, y)).red < 100;
    }
    return dark;
  };
  EXPECT_GT(markInk(1), 5);
  EXPECT_EQ(markInk(0), 0);
  EXPECT_EQ(markInk(2), 0);
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
}

// Tells the test thread, safely, when its window is up.
class WatchedPopUp : public BPopUpMenu {
 public:
  WatchedPopUp() : BPopUpMenu("popup", false, false) {}
  // The base class goes first, and storing the window comes last, so a thread that sees the
  // pointer finds the attaching done.
  void AttachedToWindow() override {
    BPopUpMenu::AttachedToWindow();
    fShown.store(Window());
  }
  // Not cleared when the menu closes, so it can announce just the first opening. Each case below
  // makes a new pop-up.
  std::atomic<BWindow*> fShown{nullptr};
};

// Go() from a thread of the program's: it waits for the choice and, by
// default, sends nothing.
TEST_F(MenuFieldTest, GoReturnsTheChosenItemOrNothing) {
  struct Case {
    const char* name;
    bool choose;
    bool delivers;
  };
  for (const Case& c : {Case{"chosen", true, false}, Case{"dismissed", false, false},
                        Case{"delivered", true, true}}) {
    SCOPED_TRACE(c.name);
    fLog.Clear();
    auto* popUp = new WatchedPopUp();
    popUp->AddItem(new BMenuItem("Copy", Msg('COPY')));
    popUp->AddItem(new BMenuItem("Paste", Msg('PAST')));
    popUp->SetTargetForItems(BMessenger(fHost));
    std::atomic<BMenuItem*> chosen{nullptr};
    std::atomic<bool> returned{false};
    BPoint at = fHost->Frame().LeftTop() + BPoint(150, 10);
    // Go() blocks until the menu is done with, so it needs a thread of its own while this one does
    // the clicking.
    std::thread go([&] {
      chosen = popUp->Go(at, c.delivers);
      returned = true;
    });
    ASSERT_TRUE(eventually([&] { return popUp->fShown.load() != nullptr; }));
    BWindow* w = popUp->fShown.load();
    Idle(w);
    EXPECT_EQ(w->Frame().LeftTop(), at);
    if (c.choose) {
      DisplayDriver::Click(fHost, ItemPoint(fHost, popUp, 1));
    } else {
      // The pop-up's corner is at (150, 10) in the host, so (10, 90) is left of it and dismisses
      // it.
      DisplayDriver::Click(fHost, BPoint(10, 90));
    }
    // The join has to come before the result is read and before the pop-up is deleted, since Go()
    // is still using it until then.
    go.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(chosen.load(), c.choose ? popUp->ItemAt(1) : nullptr);
    Idle(fHost);
    // With delivers false the item is returned but its message is not sent. In the delivered case
    // the message goes to the host, hence the wait above.
    EXPECT_EQ(fLog.Count("PAST index 1 from Paste"), c.delivers ? 1 : 0);
    EXPECT_EQ(fLog.Count("beginning"), 0) << "Go never calls the menu hooks";
    delete popUp;
  }
}

}  // namespace

namespace {

// A view that opens a context menu where it is pressed, as programs do,
// and waits for the choice on its window's thread.
class ContextView : public BView {
 public:
  ContextView(Log* log) : BView(BRect(0, 0, 99, 99), "context", B_FOLLOW_NONE, 0), fLog(log) {
    fMenu.AddItem(new BMenuItem("Cut", Msg('CUT_')));
    fMenu.AddItem(new BMenuItem("Copy", Msg('COPY')));
  }
  // The targets are set here because the view has no window yet in its constructor.
  void AttachedToWindow() override { fMenu.SetTargetForItems(Window()); }
  void MouseDown(BPoint where) override {
    // Blocks the window's thread until the choice is made. Go() wants a screen point, and the
    // offset of one pixel places the menu's corner just off the press.
    BMenuItem* chosen = fMenu.Go(ConvertToScreen(where) + BPoint(1, 1), true);
    fLog->Add(std::string("chose ") + (chosen != nullptr ? chosen->Label() : "nothing"));
  }
  WatchedPopUp fMenu;
  Log* fLog;
};

TEST(ContextMenuTest, PressDragAndReleaseChoosesFromAPopUpOpenedOnTheWindowThread) {
  // A plain TEST has no fixture to start the screenless display, so it is done here.
  EnsureHeadless();
  Log log;
  auto* host = new MenuHost(BRect(600, 100, 799, 299), &log);
  auto* view = new ContextView(&log);
  host->AddChild(view);
  host->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  DisplayDriver::MouseDown(host, BPoint(20, 20));
  // The host's thread waits in Go() now; the pop-up's own window tracks
  // once it is up.
  ASSERT_TRUE(eventually([&] { return view->fMenu.fShown.load() != nullptr; }));
  // Waits on the pop-up's window and not on the host, whose thread is inside MouseDown() until the
  // button is released.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(view->fMenu.fShown.load()));
  // Its items sit just below and right of the press.
  float itemHeight = 0;
  view->fMenu.GetPreferredSize(nullptr, &itemHeight);
  // The height is that of the whole two-item menu, whose top is at 20 + 1 = 21. Three quarters
  // down is the middle of the second item: for a height of 40, 21 + 30 = 51.
  BPoint copy(40, 21 + itemHeight * 3 / 4);
  DisplayDriver::MouseMoved(host, BPoint(30, 25), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseMoved(host, copy, B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseUp(host, copy);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  // The item's message waits in the host's queue until MouseDown() returns, so "chose Copy" is
  // logged before it.
  EXPECT_EQ(log.Lines(), (Lines{"chose Copy", "COPY index 1 from Copy"}));
  Close(host);
}

TEST(MenuFieldTextTest, WithoutAMarkTheFieldShowsTheFirstChoiceOrTheMenusName) {
  struct Case {
    const char* name;
    bool firstDisabled;
    bool empty;
    const char* shown;
  };
  const Case cases[] = {
      {"first item", false, false, "Age"},
      {"first enabled item", true, false, "Rotation"},
      {"no items", false, true, "Method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = new BPopUpMenu("Method");
    if (!c.empty) {
      // The separator takes index 0, which makes "Age" item 1. The field must pass over the
      // separator to find its first choice, and over "Age" too when that is disabled.
      menu->AddSeparatorItem();
      menu->AddItem(new BMenuItem("Age", nullptr));
      menu->AddItem(new BMenuItem("Rotation", nullptr));
      menu->ItemAt(1)->SetEnabled(!c.firstDisabled);
    }
    BMenuField field(BRect(0, 0, 99, 19), "f", nullptr, menu);
    EXPECT_STREQ(field.MenuItem()->Label(), c.shown);
    EXPECT_EQ(field.Divider(), 0) << "no label, no divider";
    EXPECT_EQ(field.Label(), nullptr);
  }
}

}  // namespace
