// A real window through SDL2 on an X server: it draws into its own
// framebuffer, is presented, and handles events that come through SDL's
// own queue.
#include "Eventually.h"
#include "InterfaceTestSupport.h"

#include "interface/Display.h"
#include "support/Autolock.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

using namespace itest;

// What the desktop's own libraries keep until the process ends (the D-Bus
// connection SDL opens is never shut down) is not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}

namespace {

class ClickView : public ColorView {
 public:
  ClickView() : ColorView(BRect(0, 0, 59, 39), "click", kRed) {}
  void MouseDown(BPoint where) override { fLog.Add("down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y))); }
  void KeyDown(const char* bytes, int32) override { fLog.Add(std::string("key ") + bytes); }
  Log fLog;
};

class SdlWindow : public BWindow {
 public:
  SdlWindow() : BWindow(BRect(100, 100, 179, 159), "SDL test", B_TITLED_WINDOW, 0) {}
  bool QuitRequested() override {
    fLog.Add("quit requested");
    return false;
  }
  Log fLog;
};

TEST(SdlDisplay, ARealWindowDrawsIsPresentedAndHandlesSdlEvents) {
  BString why;
  status_t status = start_display(B_DISPLAY_SDL, &why);
  if (status != B_OK && status != B_ALREADY_RUNNING) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no X server to open windows on";
    }
    FAIL() << "a display is named but cannot be opened: " << why.String();
  }
  ASSERT_FALSE(display_is_headless());
  auto* view = new ClickView();
  auto* w = new SdlWindow();
  w->AddChild(view);
  {
    BAutolock lock(w);
    view->MakeFocus(true);
  }
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(10, 10)), kRed));
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(70, 50)), ui_color(B_PANEL_BACKGROUND_COLOR)));
  DisplayDriver::WaitForPresent(w);
  EXPECT_GE(DisplayDriver::PresentCount(w), 1);

  DisplayDriver::MouseDown(w, BPoint(12, 34));
  DisplayDriver::MouseUp(w, BPoint(12, 34));
  DisplayDriver::TypeKey(w, "a");
  DisplayDriver::TypeKey(w, "\x1b");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(view->fLog.Lines(), (std::vector<std::string>{"down 12,34", "key a", "key \x1b"}));
  DisplayDriver::CloseBox(w);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(w->fLog.Lines(), std::vector<std::string>{"quit requested"});
  Close(w);
}

// SDL's own size of the window titled `title`; false when it has none.
bool SdlWindowSize(const char* title, int* width, int* height) {
  for (Uint32 id = 1; id < 256; id++) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == title) {
      SDL_GetWindowSize(window, width, height);
      return true;
    }
  }
  return false;
}

// A window the user cannot resize still takes every size the program gives
// it, larger or smaller, before it is shown.
TEST(SdlDisplay, AWindowOfFixedSizeTakesTheSizeItIsGiven) {
  BString why;
  status_t status = start_display(B_DISPLAY_SDL, &why);
  if (status != B_OK && status != B_ALREADY_RUNNING) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no X server to open windows on";
    }
    FAIL() << "a display is named but cannot be opened: " << why.String();
  }
  struct Case {
    const char* title;
    float width;  // frame units, as ResizeTo takes them
    float height;
  };
  const Case cases[] = {
      {"fixed grown", 511, 63}, {"fixed shrunk", 39, 29}, {"fixed wider, lower", 199, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto* w = new BWindow(BRect(40, 40, 119, 99), c.title, B_TITLED_WINDOW, B_NOT_RESIZABLE);
    {
      BAutolock lock(w);
      w->ResizeTo(c.width, c.height);
    }
    w->Show();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    int width = 0;
    int height = 0;
    EXPECT_TRUE(eventually([&] {
      return SdlWindowSize(c.title, &width, &height) && width == int(c.width) + 1 &&
             height == int(c.height) + 1;
    })) << width << " x " << height;
    Close(w);
  }
}

}  // namespace
