// Menus on a real desktop: an SDL window under an X server, its menu in a
// pop-up window of its own, input through SDL's own queue.
#include "MenuTestSupport.h"

#include "interface/Display.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace itest;
using namespace mtest;

// What the desktop's own libraries keep until the process ends is not
// this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}

namespace {

TEST(MenuSdl, AMenuOpensInAWindowOfItsOwnAndAClickInItInvokesTheItem) {
  BString why;
  status_t status = start_display(B_DISPLAY_SDL, &why);
  if (status != B_OK && status != B_ALREADY_RUNNING) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no X server to open windows on";
    }
    FAIL() << "a display is named but cannot be opened: " << why.String();
  }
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
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  EXPECT_EQ(play->Window(), nullptr);
  EXPECT_TRUE(host->IsActive()) << "the menu never took the focus";
  EXPECT_EQ(log.Lines(), (Lines{"beginning", "CbP0 index 1 from Step", "ended"}));
  log.Clear();
  DisplayDriver::TypeKey(host, "p", B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  EXPECT_EQ(log.Count("CbP1 index 0 from Go"), 1);
  Close(host);
}

}  // namespace
