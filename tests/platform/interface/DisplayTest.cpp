// A real window through SDL2 on an X server: it draws into its own
// framebuffer, is presented, and handles events that come through SDL's
// own queue.
#include "Eventually.h"
#include "InterfaceTestSupport.h"
#include "SdlTestSupport.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "interface/Display.h"
#include "support/Autolock.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace itest;

namespace {

class ClickView : public ColorView {
 public:
  ClickView() : ColorView(BRect(0, 0, 59, 39), "click", kRed) {}
  void MouseDown(BPoint where) override {
    fLog.Add("down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
  }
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

// Opens the SDL display, or says why the test cannot run.
::testing::AssertionResult OpenSdl() {
  BString why;
  status_t status = start_display(B_DISPLAY_SDL, &why);
  if (status != B_OK && status != B_ALREADY_RUNNING) {
    return ::testing::AssertionFailure()
           << "a display is named but cannot be opened: " << why.String();
  }
  return ::testing::AssertionSuccess();
}

TEST(SdlDisplay, ARealWindowDrawsIsPresentedAndHandlesSdlEvents) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    GTEST_SKIP() << "no X server to open windows on";
  ASSERT_TRUE(OpenSdl());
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

// The size of the X window titled `title`, as the X server has it; false
// when there is none.
// Other programs' windows may go while the tree is walked; the errors that
// brings are not this test's.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool XWindowSize(const char* title, int* width, int* height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XErrorHandler previous = XSetErrorHandler(IgnoreXErrors);
  bool found = false;
  std::function<void(Window)> visit = [&](Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0) {
          *width = attributes.width;
          *height = attributes.height;
          found = true;
        }
      }
      XFree(name);
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!found && XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && !found; i++)
        visit(children[i]);
      if (children != nullptr) XFree(children);
    }
  };
  visit(DefaultRootWindow(display));
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}

// A window the user may not resize still takes the sizes the program gives
// it, larger and smaller, on the real desktop too.
TEST(SdlDisplay, AFixedSizeWindowTakesTheSizesTheProgramGives) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server to open windows on";
  ASSERT_TRUE(OpenSdl());
  // 416 x 100 as made; then 512 x 64, as the rule window is set up.
  auto* w = new BWindow(BRect(60, 60, 475, 159), "fixed size test", B_TITLED_WINDOW_LOOK,
                        B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
  w->AddChild(new ColorView(BRect(0, 0, 511, 63), "fill", kBlue));
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  struct Step {
    float width, height;
  };
  for (Step step : {Step{511, 63}, Step{299, 79}}) {
    {
      BAutolock lock(w);
      w->ResizeTo(step.width, step.height);
      w->SetSizeLimits(20, 512, 20, 64);
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    DisplayDriver::WaitForPresent(w);
    const int wanted_w = int(step.width) + 1;
    const int wanted_h = int(std::min(step.height, 64.0F)) + 1;
    int width = 0, height = 0;
    for (int tries = 0; tries < 200; tries++) {
      if (XWindowSize("fixed size test", &width, &height) && width == wanted_w &&
          height == wanted_h)
        break;
      snooze(10000);
    }
    EXPECT_EQ(width, wanted_w);
    EXPECT_EQ(height, wanted_h);
  }
  Close(w);
}

TEST(SdlDisplay, TheSystemClipboardIsTheDesktopsClipboard) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    GTEST_SKIP() << "no X server to open windows on";
  ASSERT_TRUE(OpenSdl());
  ASSERT_FALSE(display_is_headless());
  // Out through SDL: what the program commits is what the desktop holds.
  const std::string ours = "ours \xE2\x82\xAC";
  ASSERT_TRUE(be_clipboard->Lock());
  be_clipboard->Clear();
  be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, ours.data(),
                                static_cast<ssize_t>(ours.size()));
  be_clipboard->Commit();
  be_clipboard->Unlock();
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), ours);
  // And in: text the desktop was given comes back at the next lock.
  DisplayDriver::SetDesktopClipboard("from the desktop");
  ASSERT_TRUE(be_clipboard->Lock());
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(size)),
            "from the desktop");
  be_clipboard->Unlock();
}

}  // namespace
