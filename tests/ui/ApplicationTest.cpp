// The program as a whole: what it sends the engine as it starts, where its
// windows open and how far they may grow, the close boxes, and the end
// through File, "Quit" or without asking, with every thread joined.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"

#include "interface/MenuBar.h"
#include "rulelist/RecoveryStore.h"
#include "rulelist/RuleListView.h"
#include "rulelist/RuleListWindow.h"
#include "support/Autolock.h"
#include "ui/ColorStateView.h"
#include "ui/RenderPanel.h"
#include "ui/RulePanel.h"

#include <algorithm>
#include <cstring>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Checks the running program from outside, through its windows, its messengers and the messages
// the tap has recorded on their way to the engine. The early stories leave the program running and
// look at its starting messages, window frames and close boxes. The last two end it, once by a
// click on the menu and once by a message, and then compare the names of the living threads with
// those noted before the start. Window state is copied out under the window's lock, and user
// actions are sent with the lock released, so the window's own thread can handle them.
class ApplicationTest : public ProgramTest {};

TEST_F(ApplicationTest, ThePanelsSendTheirStartingMessagesOnce) {
  // Asserted rather than expected, because the next line takes the first message of the list.
  ASSERT_EQ(tap.Count(ep::kSetScale), 1);
  EXPECT_EQ(uitest::Int32Of(tap.Messages(ep::kSetScale)[0], ep::kScaleField, 0), 1);
  EXPECT_EQ(tap.Count(ep::kGetSpeed), 1);
  EXPECT_EQ(tap.Count(ep::kGetRule), 1);
  EXPECT_EQ(tap.Count(ep::kSetPeriod), 0);
  EXPECT_EQ(tap.Count(ep::kSetMethod), 0);
  EXPECT_EQ(tap.Count(ep::kSetAvoidFlash), 0);

  const std::vector<BMessage> colors = tap.Messages(ep::kSetColors);
  ASSERT_EQ(colors.size(), 1u);
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(colors[0].FindData(ep::kColorsField, B_RGB_COLOR_TYPE, &data, &size), B_OK);
  // Sixteen colours of four bytes each; the loop below relies on this length.
  ASSERT_EQ(size, 64);
  const rgb_color* sent = static_cast<const rgb_color*>(data);
  EXPECT_TRUE(itest::Same(sent[0], itest::kBlack));
  for (int i = 1; i < 16; i++) {
    // Red climbs in steps of 16, from 16 at entry 1 to 240 at entry 15, so it stays within a byte.
    // Entry 0 is black and lies outside the ramp.
    const rgb_color expected = {static_cast<uint8>(16 * i), 255, 0, 255};
    EXPECT_TRUE(itest::Same(sent[i], expected)) << i << ": " << itest::Describe(sent[i]);
    EXPECT_TRUE(itest::Same(ColorStateView::DEFAULT_COLORS[i], expected)) << i;
  }
}

TEST_F(ApplicationTest, WindowGeometry) {
  struct Case {
    BWindow* window;
    const char* title;
    BRect frame;
    float limits[4];  // min width, max width, min height, max height
    float zoomed[2];
  };
  // Width and height are differences of the edges: the control window starts 802 - 540 = 262 wide
  // and 140 high, so zooming changes only its height. The rule window starts at 511 by 63 and
  // gains one in each direction.
  const Case cases[] = {
      {control, "Controler", BRect(540, 30, 802, 170), {20, 262, 20, 262}, {262, 262}},
      {rule, "Rule", BRect(20, 30, 531, 93), {20, 512, 20, 64}, {512, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(c.window->Lock());
    EXPECT_STREQ(c.window->Title(), c.title);
    EXPECT_FALSE(c.window->IsHidden());
    const BRect frame = c.window->Frame();
    float limits[4];
    c.window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    // Zooming takes the window to its zoom limits, and back again.
    c.window->Zoom();
    const BRect zoomed = c.window->Frame();
    c.window->Zoom();
    const BRect restored = c.window->Frame();
    c.window->Unlock();
    EXPECT_EQ(frame, c.frame);
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(limits[k], c.limits[k]) << k;
    EXPECT_EQ(zoomed.LeftTop(), c.frame.LeftTop());
    EXPECT_EQ(zoomed.Width(), c.zoomed[0]);
    EXPECT_EQ(zoomed.Height(), c.zoomed[1]);
    EXPECT_EQ(restored, c.frame);
  }
  EXPECT_EQ(control->Flags(), 524304u);
  EXPECT_EQ(rule->Flags(), 524370u);
  // The rule panel handles what is sent to its window without a handler.
  ASSERT_TRUE(rule->Lock());
  EXPECT_EQ(rule->PreferredHandler(), static_cast<BHandler*>(rule->Panel()));
  rule->Unlock();
}

TEST_F(ApplicationTest, TheControlWindowGrowsOverItsColourPanel) {
  ASSERT_TRUE(control->Lock());
  BView* colors = control->FindView("Color");
  ASSERT_NE(colors, nullptr);
  const BRect before = colors->ConvertToParent(colors->Bounds());
  // Counts the panel as hidden when at most its top 20 units could show: at the starting height of
  // 140, its top must lie at 120 or lower.
  const bool hiddenBelow = colors->Frame().top + 20 >= control->Bounds().bottom;
  control->Unlock();
  EXPECT_TRUE(hiddenBelow);
  DisplayDriver::Resize(control, 262, 262);
  // The new size reaches the window on its own thread, so it is polled, with the lock given up
  // between tries.
  ASSERT_TRUE(eventually([&] {
    bool grown = false;
    if (control->Lock()) {
      grown = control->Bounds().Height() == 262;
      control->Unlock();
    }
    return grown;
  }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  ASSERT_TRUE(control->Lock());
  const BRect after = colors->ConvertToParent(colors->Bounds());
  // Taking the window's corner from the screen position gives window coordinates: (550, 200) with
  // the window at (540, 30) becomes (10, 170). The whole panel must fit, not just a part.
  const bool shown =
      control->Bounds().Contains(colors->ConvertToScreen(colors->Bounds())
                                     .OffsetByCopy(-control->Frame().left, -control->Frame().top));
  control->Unlock();
  EXPECT_EQ(after, before);  // the controls keep their places
  EXPECT_TRUE(shown);
}

TEST_F(ApplicationTest, CloseBoxesMinimise) {
  for (BWindow* window : {static_cast<BWindow*>(control), static_cast<BWindow*>(rule)}) {
    DisplayDriver::CloseBox(window);
    ASSERT_TRUE(eventually([&] {
      bool minimized = false;
      if (window->Lock()) {
        minimized = window->IsMinimized();
        window->Unlock();
      }
      return minimized;
    })) << window->Title();
  }
  // Nothing has quit: the windows and the engine still answer.
  EXPECT_TRUE(DisplayDriver::WaitForIdle(control));
  EXPECT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  EXPECT_TRUE(BMessenger(control).IsValid());
  EXPECT_TRUE(BMessenger(rule).IsValid());
}

TEST_F(ApplicationTest, FileQuitEndsTheProgramWithEveryThreadJoined) {
  // Messengers are taken while the windows exist, because afterwards the window pointers must not
  // be used, whereas a messenger can still be asked whether its target lives.
  const BMessenger controlMessenger(control);
  const BMessenger ruleMessenger(rule);
  ASSERT_TRUE(control->Lock());
  BMenuBar* bar = control->MenuBar();
  BMenuItem* file = bar->FindItem("File");
  BMenu* menu = file->Submenu();
  const BPoint where = uitest::CentreInWindow(bar, file->Frame());
  control->Unlock();

  DisplayDriver::Click(control, where);
  // The open menu has a window of its own, so the second click is given in that window's
  // coordinates and not in the control window's.
  BWindow* menuWindow = uitest::OpenMenuWindow(control, menu);
  ASSERT_NE(menuWindow, nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(menuWindow));
  ASSERT_TRUE(menuWindow->Lock());
  const BPoint quit = uitest::CentreInWindow(menu, menu->FindItem("Quit")->Frame());
  menuWindow->Unlock();
  DisplayDriver::Click(menuWindow, quit);

  // Run returns and main's part deletes the application.
  WaitForTheEnd();
  EXPECT_EQ(be_app, nullptr);
  EXPECT_FALSE(controlMessenger.IsValid());
  EXPECT_FALSE(ruleMessenger.IsValid());
  EXPECT_FALSE(engine.IsValid());
  EXPECT_EQ(dtest::DisplayWindow(), nullptr);
  // Every thread the program started has ended and been joined.
  EXPECT_TRUE(eventually([&] { return uitest::ThreadNames() == threadsBefore; }));
  // Names are counted as a multiset, so a second thread with a familiar name shows up as well. The
  // loop then tells which of the program's own threads is left.
  const std::multiset<std::string> after = uitest::ThreadNames();
  for (const char* name : {"life looper", "daemon", "life display", "Controler", "Rule"})
    EXPECT_EQ(after.count(name), 0u) << name;
}

TEST_F(ApplicationTest, AnEndWithoutAskingKeepsTheUnsavedListAndEndsTheProgram) {
  // Where the kept lists go, for this test only.
  TempFolder state("combrix-state");
  ASSERT_FALSE(state.Path().empty());
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  ASSERT_EQ(be_app_messenger.SendMessage('LaNw'), B_OK);
  RuleListWindow* window = nullptr;
  ASSERT_TRUE(eventually([&] {
    BAutolock lock(RuleListWindow::window_list_lock);
    // An empty list yields null, which keeps the poll going until the new window has entered
    // itself. The list holds untyped pointers, hence the cast.
    window = static_cast<RuleListWindow*>(RuleListWindow::window_list.LastItem());
    return window != nullptr;
  }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  ASSERT_TRUE(window->Lock());
  window->ListView()->AddRule("kept", 0x1c1920, -1);
  window->ListView()->SetDirty(true);
  // The lock must be released before the end is requested, or the window could not take part in
  // closing.
  window->Unlock();

  // What a termination signal or the desktop's end leads to.
  BMessage end(B_END_REQUESTED);
  end.AddString("why", "signal");
  // No alert is answered from here on, so the program has to end without putting a question to the
  // user.
  ASSERT_EQ(be_app_messenger.SendMessage(&end), B_OK);
  WaitForTheEnd();
  EXPECT_FALSE(engine.IsValid());
  EXPECT_TRUE(eventually([&] { return uitest::ThreadNames() == threadsBefore; }));

  const std::vector<RecoveryStore::Kept> kept = RecoveryStore::List();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].origin, "");
  // Compares the header line and the start of the first rule's line, up to the tab after its name;
  // what follows is left open.
  EXPECT_EQ(kept[0].document.rfind("%Combrix vers.1.0\nkept\t", 0), 0u) << kept[0].document;
}

}  // namespace
