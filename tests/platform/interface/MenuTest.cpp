// Menu bars driven as a user would: press, drag and release; click to
// open and click again; the keyboard in open menus; shortcuts while closed.
#include "MenuTestSupport.h"

#include "interface/SeparatorItem.h"

#include <gtest/gtest.h>

using namespace itest;
using namespace mtest;

namespace {

// Drives a bar with the menus File and Play, the latter holding the submenu Speed, in a headless
// window built anew for each test. A test sends pointer or key events through DisplayDriver, waits
// with Idle or Settle until they are handled, then checks which menus are open, which item is lit
// and what was logged. A menu has a window just while it is open, so Window() tells open from
// shut. Checking without the wait would race with the window that handles the event.
class MenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fHost = new MenuHost(Rect(100, 100, 399, 299), &fLog);
    fBar = new BMenuBar(Rect(0, 0, 299, 19), "bar");
    fFile = new BMenu("File");
    fFile->AddItem(new BMenuItem("New", Msg('NEW_'), 'N'));
    fOpen = new BMenuItem("Open", Msg('OPEN'), 'O');
    // Gives File a gap that the arrow and click tests rely on: New 0, Open 1 disabled, separator
    // 2, Close 3.
    fOpen->SetEnabled(false);
    fFile->AddItem(fOpen);
    fFile->AddSeparatorItem();
    fFile->AddItem(new BMenuItem("Close", Msg('CLOS'), 'K', B_SHIFT_KEY));
    fPlay = new BMenu("Play");
    fPlay->AddItem(new BMenuItem("Play", Msg('PLAY'), 'P'));
    fPlay->AddItem(new BMenuItem("Step", Msg('STEP'), ']'));
    fSpeed = new BMenu("Speed");
    fSpeed->AddItem(new BMenuItem("Fast", Msg('FAST'), 'F'));
    fSpeed->AddItem(new BMenuItem("Slow", Msg('SLOW')));
    // Speed's item lands at index 2 of Play, after Play 0 and Step 1.
    fPlay->AddItem(fSpeed);
    fBar->AddItem(fFile);
    fBar->AddItem(fPlay);
    fHost->AddChild(fBar);
    fHost->Show();
    Idle(fHost);
    // Cleared after the wait, so nothing logged while the window came up shows in a test's first
    // Take.
    fLog.Clear();
  }
  void TearDown() override { Close(fHost); }
  // Waits for the host and, when it is open, the menu's window.
  void Settle(BMenu* menu) {
    // The host goes first because handling its events is what opens or closes the menu; only then
    // is the menu's window worth asking for.
    Idle(fHost);
    if (BWindow* w = menu->Window()) Idle(w);
  }
  // Returns the lines logged since the last call. Wait for the host first: a line arriving between
  // the read and the clear would be lost.
  Lines Take() {
    Lines l = fLog.Lines();
    fLog.Clear();
    return l;
  }
  // Takes the title's index in the bar, 0 for File and otherwise Play. The menus must be shut,
  // since a click on an open title closes it.
  void OpenSticky(int32 title) {
    DisplayDriver::Click(fHost, TitlePoint(fHost, fBar, title));
    Settle(title == 0 ? fFile : fPlay);
  }

  // The host is given the address of this log, so TearDown closes the host before the fixture's
  // members go.
  Log fLog;
  MenuHost* fHost = nullptr;
  // The bar goes with the host, and the menus with the bar; a test that takes the bar out of the
  // window must delete it itself.
  BMenuBar* fBar = nullptr;
  BMenu* fFile = nullptr;
  BMenu* fPlay = nullptr;
  BMenu* fSpeed = nullptr;
  BMenuItem* fOpen = nullptr;
};

TEST_F(MenuTest, TheBarSpansTheWindowAndOpensItsMenuBelowTheTitle) {
  EXPECT_EQ(fBar->Frame().Width(), fHost->Bounds().Width());
  // A press without a release is enough to open the menu.
  DisplayDriver::MouseDown(fHost, TitlePoint(fHost, fBar, 1));
  Settle(fPlay);
  ASSERT_NE(fPlay->Window(), nullptr);
  EXPECT_EQ(fFile->Window(), nullptr);
  // The title's frame is in the bar's coordinates and the menu window's is in the screen's, so the
  // title is converted before they are compared.
  BRect title = fBar->ConvertToScreen(fBar->ItemAt(1)->Frame());
  BRect menu = fPlay->Window()->Frame();
  EXPECT_EQ(menu.left, title.left);
  // A rectangle includes its bottom row: a bar whose last row is 119 on the screen has its menu
  // start at 120.
  EXPECT_EQ(menu.top, fBar->ConvertToScreen(fBar->Bounds()).bottom + 1);
  EXPECT_TRUE(fPlay->Window()->Frame().Contains(menu.LeftTop()));
  EXPECT_EQ(Take(), (Lines{"beginning"}));
  // Lets go away from the menus, which ends the press before TearDown closes the window.
  DisplayDriver::MouseUp(fHost, BPoint(250, 150));
  Idle(fHost);
}

TEST_F(MenuTest, PressDragAndReleaseOverAnItemInvokesItWithItsPlaceAndTime) {
  DisplayDriver::MouseDown(fHost, TitlePoint(fHost, fBar, 0));
  Settle(fFile);
  ASSERT_NE(fFile->Window(), nullptr);
  BPoint close = ItemPoint(fHost, fFile, 3);
  DisplayDriver::MouseMoved(fHost, close, B_PRIMARY_MOUSE_BUTTON);
  Settle(fFile);
  EXPECT_EQ(fFile->_Highlighted(), 3);
  DisplayDriver::MouseUp(fHost, close);
  Idle(fHost);
  // The chosen item's message is itself posted to the host, so a second wait covers what the first
  // may have left queued.
  Idle(fHost);
  EXPECT_EQ(fFile->Window(), nullptr) << "the menu closed";
  // The item's message comes before the hook that says menus ended.
  EXPECT_EQ(Take(), (Lines{"beginning", "CLOS index 3 from Close", "ended"}));
}

TEST_F(MenuTest, AReleaseOffTheMenusInvokesNothing) {
  DisplayDriver::MouseDown(fHost, TitlePoint(fHost, fBar, 0));
  Settle(fFile);
  // Lights an item first, so the -1 below shows that leaving the menu put the light out and not
  // that nothing was ever lit.
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fFile, 0), B_PRIMARY_MOUSE_BUTTON);
  Settle(fFile);
  DisplayDriver::MouseMoved(fHost, BPoint(250, 150), B_PRIMARY_MOUSE_BUTTON);
  Settle(fFile);
  EXPECT_EQ(fFile->_Highlighted(), -1) << "off the menu nothing is lit";
  DisplayDriver::MouseUp(fHost, BPoint(250, 150));
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fFile->Window(), nullptr);
  EXPECT_EQ(Take(), (Lines{"beginning", "ended"}));
}

TEST_F(MenuTest, AClickOpensTheMenuForGoodAndAClickOnAnItemInvokesIt) {
  OpenSticky(1);
  ASSERT_NE(fPlay->Window(), nullptr) << "a click leaves the menu open";
  // The click lands in the menu's own window, as a user's would.
  BWindow* menuWindow = fPlay->Window();
  // Relative to the menu's window, unlike ItemPoint, which gives a place in the host's
  // coordinates.
  BPoint step = fPlay->ItemAt(1)->Frame().LeftTop() + BPoint(30, 4);
  DisplayDriver::Click(menuWindow, step);
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fPlay->Window(), nullptr);
  EXPECT_EQ(Take(), (Lines{"beginning", "STEP index 1 from Step", "ended"}));
}

TEST_F(MenuTest, AClickOutsideOrOnTheOpenTitleClosesWithoutInvoking) {
  struct Case {
    const char* name;
    bool onTitle;
  };
  for (const Case& c : {Case{"outside", false}, Case{"title", true}}) {
    SCOPED_TRACE(c.name);
    OpenSticky(0);
    ASSERT_NE(fFile->Window(), nullptr);
    // The point (200, 180) is inside the host but clear of the bar and the File menu. The second
    // round also shows that a menu closed this way opens again.
    DisplayDriver::Click(fHost, c.onTitle ? TitlePoint(fHost, fBar, 0) : BPoint(200, 180));
    Idle(fHost);
    Idle(fHost);
    EXPECT_EQ(fFile->Window(), nullptr);
    EXPECT_EQ(Take(), (Lines{"beginning", "ended"}));
  }
}

TEST_F(MenuTest, HoveringAnotherTitleSwitchesMenusAndAnItemOpensItsSubmenu) {
  OpenSticky(0);
  // No button is held: after a click the open menus follow the bare pointer.
  DisplayDriver::MouseMoved(fHost, TitlePoint(fHost, fBar, 1));
  Settle(fPlay);
  EXPECT_EQ(fFile->Window(), nullptr);
  ASSERT_NE(fPlay->Window(), nullptr);
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fPlay, 2));
  Settle(fSpeed);
  ASSERT_NE(fSpeed->Window(), nullptr) << "the submenu opens beside its item";
  // Allows the submenu to overlap its parent's right edge by up to 2.
  EXPECT_GE(fSpeed->Window()->Frame().left, fPlay->Window()->Frame().right - 2);
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fSpeed, 1));
  Settle(fSpeed);
  DisplayDriver::Click(fHost, ItemPoint(fHost, fSpeed, 1));
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fSpeed->Window(), nullptr);
  EXPECT_EQ(fPlay->Window(), nullptr);
  // Three menus were open in turn, yet the hooks ran once each: they bracket the whole visit to
  // the menus, not each menu.
  EXPECT_EQ(Take(), (Lines{"beginning", "SLOW index 1 from Slow", "ended"}));
}

TEST_F(MenuTest, ArrowsSkipDisabledItemsAndSeparatorsAndWrap) {
  OpenSticky(0);
  struct Step {
    const char* key;
    int32 lit;
  };
  // Nothing is lit after the click, so the first Down lights 0. The next passes disabled 1 and
  // separator 2 to reach 3, and the third wraps to 0. Up then wraps back to 3 and passes the same
  // two on its way to 0, where Enter invokes New.
  const Step steps[] = {{kDownKey, 0}, {kDownKey, 3}, {kDownKey, 0}, {kUpKey, 3}, {kUpKey, 0}};
  for (const Step& s : steps) {
    DisplayDriver::TypeKey(fHost, s.key);
    Settle(fFile);
    EXPECT_EQ(fFile->_Highlighted(), s.lit);
  }
  DisplayDriver::TypeKey(fHost, "\n");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "NEW_ index 0 from New", "ended"}));
}

TEST_F(MenuTest, LeftAndRightMoveBetweenTitlesAndIntoASubmenuAndSpaceInvokes) {
  OpenSticky(0);
  // With no item lit in File, Right moves on to the next title; further down, on Speed's item, the
  // same key opens the submenu.
  DisplayDriver::TypeKey(fHost, kRightKey);
  Settle(fPlay);
  EXPECT_EQ(fFile->Window(), nullptr);
  ASSERT_NE(fPlay->Window(), nullptr);
  EXPECT_EQ(fPlay->_Highlighted(), 0) << "the next menu opens with its first item lit";
  // Up from the first item wraps to index 2, the item that holds Speed.
  DisplayDriver::TypeKey(fHost, kUpKey);
  Settle(fPlay);
  EXPECT_EQ(fPlay->_Highlighted(), 2);
  DisplayDriver::TypeKey(fHost, kRightKey);
  Settle(fSpeed);
  ASSERT_NE(fSpeed->Window(), nullptr);
  EXPECT_EQ(fSpeed->_Highlighted(), 0);
  // Closes one level only: Speed goes and Play stays, so the next Left is the one that changes
  // titles.
  DisplayDriver::TypeKey(fHost, kLeftKey);
  Settle(fPlay);
  EXPECT_EQ(fSpeed->Window(), nullptr);
  EXPECT_NE(fPlay->Window(), nullptr);
  DisplayDriver::TypeKey(fHost, kLeftKey);
  Settle(fFile);
  EXPECT_NE(fFile->Window(), nullptr) << "left from the first level goes to the previous title";
  DisplayDriver::TypeKey(fHost, kLeftKey);
  Settle(fPlay);
  EXPECT_NE(fPlay->Window(), nullptr) << "and wraps";
  // Play came up with its first item lit, as a menu reached by arrow does, so Space invokes index
  // 0.
  DisplayDriver::TypeKey(fHost, " ");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "PLAY index 0 from Play", "ended"}));
}

TEST_F(MenuTest, CommandEscapeOpensTheFirstMenuFromTheKeyboard) {
  // SetUp names no key menu bar, so the host has taken up the bar it was given by itself.
  EXPECT_EQ(fHost->KeyMenuBar(), fBar);
  DisplayDriver::TypeKey(fHost, kEscapeKey, B_COMMAND_KEY);
  Settle(fFile);
  ASSERT_NE(fFile->Window(), nullptr);
  EXPECT_EQ(fFile->_Highlighted(), 0);
  // From New at 0, Down skips the disabled item and the separator and lands on Close at 3, which
  // Enter then invokes.
  DisplayDriver::TypeKey(fHost, kDownKey);
  DisplayDriver::TypeKey(fHost, "\n");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "CLOS index 3 from Close", "ended"}));
}

// F10 opens the bar's first menu as Command+Escape does; with a
// modifier, or another function key, it leaves the menus shut.
TEST_F(MenuTest, F10OpensTheFirstMenuFromTheKeyboard) {
  // Function keys share this one byte, so the key code passed beside it is what tells F9 from F10.
  constexpr char kFunctionKey[] = {B_FUNCTION_KEY, 0};
  struct Case {
    uint32 modifiers;
    int32 key;
    bool opens;
  };
  // The case that opens comes last: the earlier ones need the menus shut to mean anything, and the
  // checks after the loop need File open.
  const Case cases[] = {{B_SHIFT_KEY, B_F10_KEY, false},
                        {B_COMMAND_KEY, B_F10_KEY, false},
                        {0, B_F9_KEY, false},
                        {0, B_F10_KEY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + 100 * c.modifiers);
    DisplayDriver::KeyDown(fHost, kFunctionKey, c.modifiers, c.key);
    DisplayDriver::KeyUp(fHost, kFunctionKey, c.modifiers, c.key);
    Settle(fFile);
    EXPECT_EQ(fFile->Window() != nullptr, c.opens);
  }
  ASSERT_NE(fFile->Window(), nullptr);
  EXPECT_EQ(fFile->_Highlighted(), 0);
  DisplayDriver::TypeKey(fHost, kDownKey);
  DisplayDriver::TypeKey(fHost, "\n");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "CLOS index 3 from Close", "ended"}));
}

TEST_F(MenuTest, EscapeClosesWithoutInvoking) {
  OpenSticky(0);
  // Lights New, so that Escape has an item it could wrongly invoke.
  DisplayDriver::TypeKey(fHost, kDownKey);
  Settle(fFile);
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fFile->Window(), nullptr);
  EXPECT_EQ(Take(), (Lines{"beginning", "ended"}));
  // Keys reach the window's views again, and the menu opens afresh.
  OpenSticky(0);
  // New was lit when the menu was last closed; that light must not carry over.
  EXPECT_EQ(fFile->_Highlighted(), -1);
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
}

TEST_F(MenuTest, ADisabledItemIsNeverInvoked) {
  // Released on: the menu stays open.
  DisplayDriver::MouseDown(fHost, TitlePoint(fHost, fBar, 0));
  Settle(fFile);
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fFile, 1), B_PRIMARY_MOUSE_BUTTON);
  Settle(fFile);
  DisplayDriver::MouseUp(fHost, ItemPoint(fHost, fFile, 1));
  Settle(fFile);
  EXPECT_NE(fFile->Window(), nullptr);
  // Clicked on, and its separator too.
  DisplayDriver::Click(fHost, ItemPoint(fHost, fFile, 1));
  Settle(fFile);
  DisplayDriver::Click(fHost, ItemPoint(fHost, fFile, 2));
  Settle(fFile);
  EXPECT_NE(fFile->Window(), nullptr);
  // The menu is shut before the shortcut is tried, so the key is judged as a shortcut and not as a
  // key typed into an open menu.
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
  // Its shortcut does nothing either, and Invoke refuses.
  DisplayDriver::TypeKey(fHost, "o", B_COMMAND_KEY);
  Idle(fHost);
  {
    // Invoke is called straight from the test and not through an event, so the window is locked
    // around it.
    BAutolock lock(fHost);
    EXPECT_NE(fOpen->Invoke(), B_OK);
  }
  Idle(fHost);
  // Other lines, such as those of the hooks, are allowed here; what matters is that none carries
  // the disabled item's code.
  for (const std::string& line : Take())
    EXPECT_EQ(line.find("OPEN"), std::string::npos) << line;
}

TEST_F(MenuTest, ShortcutsWorkWhileTheMenusAreClosedAndCallTheMenuHooks) {
  struct Case {
    const char* key;
    uint32 modifiers;
    const char* line;
  };
  const Case cases[] = {
      {"p", B_COMMAND_KEY, "PLAY index 0 from Play"},
      {"]", B_COMMAND_KEY, "STEP index 1 from Step"},
      {"f", B_COMMAND_KEY, "FAST index 0 from Fast"},  // in a submenu
      {"K", B_COMMAND_KEY | B_SHIFT_KEY, "CLOS index 3 from Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DisplayDriver::TypeKey(fHost, c.key, c.modifiers);
    Idle(fHost);
    Lines lines = Take();
    // Stops the test here on a wrong count, as the lines are indexed below.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "beginning");
    // The message is posted before the hook runs and handled after it.
    EXPECT_EQ(lines[1], "ended");
    EXPECT_EQ(lines[2], c.line);
  }
  // Without Shift, Ctrl+K is not Close's shortcut.
  DisplayDriver::TypeKey(fHost, "k", B_COMMAND_KEY);
  Idle(fHost);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(MenuTest, ShortcutsFollowItemsThatComeAndGo) {
  auto* later = new BMenuItem("Later", Msg('LATR'), 'L');
  {
    // The bar is already in a running window, so its menus are changed under that window's lock.
    BAutolock lock(fHost);
    fPlay->AddItem(later);
  }
  DisplayDriver::TypeKey(fHost, "l", B_COMMAND_KEY);
  Idle(fHost);
  // Later joins behind Play, Step and Speed and so reports index 3. The shortcut works without the
  // bar being added again.
  EXPECT_EQ(Take(), (Lines{"beginning", "ended", "LATR index 3 from Later"}));
  {
    BAutolock lock(fHost);
    EXPECT_TRUE(fPlay->RemoveItem(later));
    // Asked with modifiers 0, as the shortcut was given: Command is implied.
    EXPECT_FALSE(fHost->HasShortcut('l', 0));
    delete later;
    // Changes the shortcut of an item that stays in place. G must now work and P must not, so the
    // two keys typed below leave a single set of lines.
    fPlay->ItemAt(0)->SetShortcut('G', 0);
  }
  DisplayDriver::TypeKey(fHost, "g", B_COMMAND_KEY);
  DisplayDriver::TypeKey(fHost, "p", B_COMMAND_KEY);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "ended", "PLAY index 0 from Play"}));
}

TEST_F(MenuTest, AnOpenMenuShowsItsHighlightedItem) {
  OpenSticky(0);
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fFile, 3));
  Settle(fFile);
  BWindow* w = fFile->Window();
  ASSERT_NE(w, nullptr);
  // Right of the labels and shortcuts, inside the items.
  BRect lit = fFile->ItemAt(3)->Frame();
  BRect plain = fFile->ItemAt(0)->Frame();
  rgb_color selection = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
  rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
  BPoint litSpot(lit.right - 3, (lit.top + lit.bottom) / 2);
  BPoint plainSpot(plain.right - 3, (plain.top + plain.bottom) / 2);
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, litSpot), selection))
      << Describe(DisplayDriver::PixelAt(w, litSpot));
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, plainSpot), background));
  // The separator is a dark line across the middle of its item.
  BRect sep = fFile->ItemAt(2)->Frame();
  int darker = 0;
  for (float y = sep.top; y <= sep.bottom; y++) {
    rgb_color c = DisplayDriver::PixelAt(w, BPoint(sep.left + 10, y));
    // Counts the rows whose red is more than 30 below the background's; expecting exactly 1 means
    // the line is one row thick.
    darker += c.red + 30 < background.red ? 1 : 0;
  }
  EXPECT_EQ(darker, 1);
  // Moving on moves the highlight.
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fFile, 0));
  Settle(fFile);
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, plainSpot), selection));
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, litSpot), background));
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
}

TEST_F(MenuTest, ABarTakenOutOfItsWindowClosesItsMenusAndItsShortcutsGo) {
  OpenSticky(0);
  ASSERT_NE(fFile->Window(), nullptr);
  {
    BAutolock lock(fHost);
    fHost->RemoveChild(fBar);
    // Checked under the same lock as the removal, so the menu has to be shut by the time
    // RemoveChild returns and not at some later event.
    EXPECT_EQ(fFile->Window(), nullptr);
    EXPECT_FALSE(fHost->HasShortcut('p', 0));
  }
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "ended"}));
  // Clicks reach the window's views again.
  DisplayDriver::Click(fHost, BPoint(5, 5));
  Idle(fHost);
  EXPECT_EQ(Take(), Lines{});
  // RemoveChild gave the bar back, so closing the host in TearDown will not delete it.
  delete fBar;
}

TEST_F(MenuTest, AMenuWindowQuitFromElsewhereLetsGoOfItsMenu) {
  OpenSticky(0);
  BWindow* w = fFile->Window();
  ASSERT_NE(w, nullptr);
  Close(w);  // as a quitting application does with every window
  EXPECT_EQ(fFile->Window(), nullptr);
  EXPECT_EQ(fFile->CountItems(), 4) << "the menu lives on";
  // The host did not close the menu itself, so Escape makes sure its visit to the menus is over;
  // the log must still show one beginning and one end.
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(Take(), (Lines{"beginning", "ended"}));
  OpenSticky(0);
  EXPECT_NE(fFile->Window(), nullptr) << "and opens again";
  DisplayDriver::TypeKey(fHost, kEscapeKey);
  Idle(fHost);
}

TEST_F(MenuTest, ClosingTheWindowWithAMenuOpenClosesTheMenu) {
  OpenSticky(1);
  DisplayDriver::MouseMoved(fHost, ItemPoint(fHost, fPlay, 2));
  Settle(fSpeed);
  ASSERT_NE(fSpeed->Window(), nullptr);
  // Closes the host with two levels of menu open. The bar and its menus go with it, so nothing is
  // read from fPlay or fSpeed after this; getting through the call is the test.
  Close(fHost);
  fHost = new MenuHost(Rect(100, 100, 199, 199), &fLog);  // for TearDown
}

}  // namespace
