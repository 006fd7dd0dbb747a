// Menus on a real desktop: an SDL window under an X server, its menu in a
// pop-up window of its own, input through SDL's own queue.
#include "MenuTestSupport.h"
#include "SdlTestSupport.h"

#include "interface/Display.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace itest;
using namespace mtest;

namespace {

// Takes one menu through a click on its title, a move and a click inside its own window, and then
// a shortcut once it is shut. Events go to the host or to the menu's window, and each step waits
// for the windows concerned before the next check. Without an X server the test is skipped.
TEST(MenuSdl, AMenuOpensInAWindowOfItsOwnAndAClickInItInvokesTheItem) {
  if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
  ASSERT_FALSE(display_is_headless());
  Log log;
  auto* host = new MenuHost(BRect(100, 100, 299, 199), &log);
  auto* bar = new BMenuBar(BRect(0, 0, 199, 19), "bar");
  auto* play = new BMenu("Play");
  play->AddItem(new BMenuItem("Go", Msg('CbP1'), 'P'));
  play->AddItem(new BMenuItem("Step", Msg('CbP0'), ']'));
  bar->AddItem(play);
  host->AddChild(bar);
  host->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));

  DisplayDriver::Click(host, TitlePoint(host, bar, 0));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  BWindow* menu = play->Window();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(menu));
  // In the menu window's own coordinates, as the events below are sent to that window and not to
  // the host.
  BPoint step = play->ItemAt(1)->Frame().LeftTop() + BPoint(30, 4);
  DisplayDriver::MouseMoved(menu, step);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(menu));
  BRect lit = play->ItemAt(1)->Frame();
  BPoint spot(lit.right - 3, (lit.top + lit.bottom) / 2);
  EXPECT_TRUE(
      Same(DisplayDriver::PixelAt(menu, spot), ui_color(B_MENU_SELECTION_BACKGROUND_COLOR)));
  DisplayDriver::Click(menu, step);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  // The click went to the menu's window but the log is filled by the host, so the host is waited
  // for twice before reading it.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  EXPECT_EQ(play->Window(), nullptr);
  EXPECT_TRUE(host->IsActive()) << "the menu never took the focus";
  EXPECT_EQ(log.Lines(), (Lines{"beginning", "CbP0 index 1 from Step", "ended"}));
  log.Clear();
  DisplayDriver::TypeKey(host, "p", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  // Counts one line because a shortcut also logs the menu hooks.
  EXPECT_EQ(log.Count("CbP1 index 0 from Go"), 1);
  Close(host);
}

}  // namespace
