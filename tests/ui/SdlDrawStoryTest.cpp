// The real program on a real X server with a window manager (openbox):
// a drag of the real pointer (xdotool) over the display window draws live
// cells, a drag with the right button erases them, and both show in the
// window's own pixels as the X server holds them.
#include "SdlProgramTest.h"

#include "interface/private/X11Property.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using uitest::PollFor;
using uitest::RunCommand;

constexpr unsigned long kDead = 0x000000;  // the colour of state 0
constexpr int kRow = 100;                  // the row of the window the drags follow
constexpr int kFrom = 60;
constexpr int kTo = 260;

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

class SdlDrawStoryTest : public uitest::SdlProgramTest {
 protected:
  void SetUp() override {
    SdlProgramTest::SetUp();
    if (HasFatalFailure()) return;
    manager = uitest::StartCommand({"openbox", "--sm-disable"}, nullptr, true);
    ASSERT_GT(manager, 0);
    ASSERT_TRUE(PollFor(30, [&] { return ManagerRuns(); })) << "openbox did not start";
  }

  void TearDown() override {
    Stop(manager);
    SdlProgramTest::TearDown();
  }

  // A window manager names its check window on the root window.
  bool ManagerRuns() {
    return X11Property::Longs(display, XGetWindowProperty, XFree, DefaultRootWindow(display),
                              XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1)
               .size() == 1;
  }

  // Pixels kFrom to kTo of the window's row kRow as 0xRRGGBB.
  std::vector<unsigned long> Row(Window window) {
    std::vector<unsigned long> row;
    XImage* image = XGetImage(display, window, kFrom, kRow, kTo - kFrom + 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return row;
    for (int x = 0; x <= kTo - kFrom; x++)
      row.push_back(XGetPixel(image, x, 0) & 0xffffff);
    XDestroyImage(image);
    return row;
  }

  // A drag along the row from window x `from` to `to`, in a few far steps.
  bool Drag(Window window, int from, int to, int button) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, kRow, &rootX, &rootY,
                               &child))
      return false;
    auto move = [&](int x) {
      return RunCommand(
          {"xdotool", "mousemove", "--sync", std::to_string(rootX + x), std::to_string(rootY)});
    };
    const std::string b = std::to_string(button);
    if (!move(from) || !RunCommand({"xdotool", "mousedown", b})) return false;
    for (int step = 1; step <= 4; step++)
      if (!move(from + (to - from) * step / 4)) return false;
    return RunCommand({"xdotool", "mouseup", b});
  }

  pid_t manager = -1;
};

TEST_F(SdlDrawStoryTest, ADragDrawsCellsAndARightDragErasesThemInTheWindowsPixels) {
  StartProgram();
  const Window life = FindWindow("life display");
  ASSERT_NE(life, 0u) << "no display window";
  const Window control = FindWindow("Controler");
  ASSERT_NE(control, 0u) << "no control window";

  // Play, Step: the picture stands still, so only a drawing changes it.
  ASSERT_TRUE(RunCommand({"xdotool", "windowactivate", "--sync", std::to_string(control), "key",
                          "ctrl+bracketright"}));
  std::vector<unsigned long> before;
  ASSERT_TRUE(PollFor(30, [&] {
    const std::vector<unsigned long> first = Row(life);
    usleep(300000);
    before = Row(life);
    return !first.empty() && first == before;
  })) << "the picture did not stop";
  int dead = 0;
  for (unsigned long pixel : before)
    dead += pixel == kDead ? 1 : 0;
  ASSERT_GT(dead, 0) << "nothing to draw on";

  ASSERT_TRUE(Drag(life, kFrom, kTo, 1));
  EXPECT_TRUE(PollFor(30, [&] {
    const std::vector<unsigned long> row = Row(life);
    if (row.empty()) return false;
    for (unsigned long pixel : row)
      if (pixel == kDead) return false;
    return true;
  })) << "the drag did not draw a line of live cells";

  const int eraseFrom = 100;
  const int eraseTo = 200;
  ASSERT_TRUE(Drag(life, eraseFrom, eraseTo, 3));
  EXPECT_TRUE(PollFor(30, [&] {
    const std::vector<unsigned long> row = Row(life);
    if (row.empty()) return false;
    for (int x = kFrom; x <= kTo; x++) {
      const bool erased = x >= eraseFrom && x <= eraseTo;
      if ((row[x - kFrom] == kDead) != erased) return false;
    }
    return true;
  })) << "the right drag did not erase just the cells under it";
}

}  // namespace
