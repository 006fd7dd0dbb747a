// Tooltips on a real desktop: the tip shows in an SDL window of its own
// under an X server once the real pointer rests on the view, and goes when
// the pointer leaves the program's windows for the desktop, where the
// window hears nothing more of it.
#include "Eventually.h"
#include "InterfaceTestSupport.h"
#include "SdlTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

using namespace itest;

namespace {

void WarpPointer(Display* display, BPoint screen) {
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, static_cast<int>(screen.x),
               static_cast<int>(screen.y));
  XSync(display, False);
}

// The X server's pixel at a point of the screen, as 0xRRGGBB.
uint32 ScreenPixel(Display* display, BPoint screen) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), static_cast<int>(screen.x),
                            static_cast<int>(screen.y), 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFF;
  const uint32 pixel = static_cast<uint32>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

uint32 Rgb(rgb_color c) {
  return static_cast<uint32>(c.red) << 16 | static_cast<uint32>(c.green) << 8 | c.blue;
}

TEST(ToolTipSdl, TheTipShowsOnTheDesktopAndGoesWhenThePointerLeavesForIt) {
  if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
  ASSERT_FALSE(display_is_headless());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  auto* host = new BWindow(BRect(100, 100, 299, 199), "tips", B_TITLED_WINDOW, 0);
  auto* tipped = new ColorView(Rect(0, 0, 199, 99), "tipped", kRed);
  tipped->SetToolTip("Alpha");
  host->AddChild(tipped);
  host->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  ASSERT_TRUE(host->Lock());
  const BRect frame = host->Frame();
  host->Unlock();

  WarpPointer(display, frame.LeftTop() + BPoint(50, 40));
  std::string text;
  BWindow* tip = nullptr;
  ASSERT_TRUE(eventually([&] { return (tip = DisplayDriver::ToolTip(host, &text)) != nullptr; }));
  EXPECT_EQ(text, "Alpha");
  ASSERT_TRUE(tip->Lock());
  const BRect tipFrame = tip->Frame();
  tip->Unlock();
  // On the screen itself: the tip's colour inside its frame.
  EXPECT_TRUE(eventually([&] {
    return ScreenPixel(display, tipFrame.LeftTop() + BPoint(2, 1)) ==
           Rgb(ui_color(B_TOOLTIP_BACKGROUND_COLOR));
  })) << "the tip is not on the screen";

  // Far from every window of the program.
  WarpPointer(display, BPoint(frame.right + 300, frame.bottom + 300));
  EXPECT_TRUE(eventually([&] { return DisplayDriver::ToolTip(host) == nullptr; }))
      << "the tip stayed with the pointer gone";
  XCloseDisplay(display);
  Close(host);
}

}  // namespace
