// The real program on a real X server: the speed slider's thumb dragged
// fast out of "Controler" by the pointer (xdotool) and let go 17 pixels
// past the window's right edge stays at the right end of the bar, also when
// the pointer then moves on over another window, and also when the program
// is too busy to see any of it until the pointer is there. The thumb is
// found in the pixels the X server holds.
#include "SdlProgramTest.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using uitest::PollFor;
using uitest::RunCommand;

class SdlSliderStoryTest : public uitest::SdlProgramTest {
 protected:
  // One row of the window's pixels as 0xRRGGBB.
  std::vector<unsigned long> Row(Window window, int y, int width) {
    std::vector<unsigned long> row;
    XImage* image = XGetImage(display, window, 0, y, width, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return row;
    for (int x = 0; x < width; x++)
      row.push_back(XGetPixel(image, x, 0) & 0xffffff);
    XDestroyImage(image);
    return row;
  }

  // The runs of pixels unlike the background between x0 and x1.
  static std::vector<std::pair<int, int>> Runs(const std::vector<unsigned long>& row, int x0,
                                               int x1, unsigned long background) {
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x <= x1 && x < static_cast<int>(row.size()); x++) {
      if (row[x] == background) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.emplace_back(x, x);
      }
    }
    return runs;
  }

  bool Move(int x, int y) {
    return RunCommand({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
  }

  void DragOutAndOn(bool held);
};

// The drag out of "Controler", let go 17 pixels past its right edge, and
// the pointer on over "Rule" with no button held. `held`: the program is
// stopped for the whole gesture and finds it all waiting when it goes on,
// as a busy program does; the release is then long gone from where the
// pointer is.
void SdlSliderStoryTest::DragOutAndOn(bool held) {
  StartProgram();
  const Window control = FindWindow("Controler");
  ASSERT_NE(control, 0u) << "no window \"Controler\"";
  const Window rule = FindWindow("Rule");
  ASSERT_NE(rule, 0u) << "no window \"Rule\"";
  XWindowAttributes attributes;
  ASSERT_TRUE(PollFor(30, [&] {
    return XGetWindowAttributes(display, control, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }));
  const int width = attributes.width;
  // The slider spans x 10 to 260 below the menus; its thumb starts in the
  // middle (speed 50). A row where the thumb alone is drawn: one run of
  // pixels unlike the panel, about a thumb wide, in the middle.
  int thumbRow = -1;
  unsigned long background = 0;
  ASSERT_TRUE(PollFor(30, [&] {
    for (int y = 95; y < attributes.height && thumbRow < 0; y++) {
      const std::vector<unsigned long> row = Row(control, y, width);
      if (row.size() < 262) return false;
      background = row[5];
      const auto runs = Runs(row, 10, 260, background);
      if (runs.size() == 1 && runs[0].second - runs[0].first >= 12 &&
          runs[0].second - runs[0].first <= 20 && runs[0].first > 110 && runs[0].second < 160)
        thumbRow = y;
    }
    return thumbRow >= 0;
  })) << "no thumb in the middle of the slider";

  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(display, control, DefaultRootWindow(display), 0, 0, &rootX,
                                    &rootY, &child));
  const int y = rootY + thumbRow;
  // No window of the program has the keyboard: none holds the pointer for
  // the drag but the one the button goes down in.
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  ASSERT_TRUE(Move(rootX + 135, y));
  // Stopped, the program still has the pointer where it was.
  if (held) {
    ASSERT_EQ(kill(program, SIGSTOP), 0);
  }
  ASSERT_TRUE(RunCommand({"xdotool", "mousedown", "1", "mousemove", std::to_string(rootX + 200),
                          std::to_string(y), "mousemove", std::to_string(rootX + width + 17),
                          std::to_string(y), "mouseup", "1"}));
  // On, over the rule window, with no button held.
  int ruleX = 0;
  int ruleY = 0;
  ASSERT_TRUE(XTranslateCoordinates(display, rule, DefaultRootWindow(display), 0, 0, &ruleX, &ruleY,
                                    &child));
  ASSERT_TRUE(Move(ruleX + 200, ruleY + 20));
  ASSERT_TRUE(Move(ruleX + 180, ruleY + 22));
  if (held) {
    ASSERT_EQ(kill(program, SIGCONT), 0);
  }

  // The thumb settles at the bar's right end and stays there.
  int centre = -1;
  auto atTheRight = [&] {
    const auto runs = Runs(Row(control, thumbRow, width), 10, 260, background);
    centre = runs.size() == 1 ? (runs[0].first + runs[0].second) / 2 : -1;
    return centre > 240;
  };
  EXPECT_TRUE(PollFor(10, atTheRight)) << "the thumb is at " << centre;
  // Nothing tells when the program has seen the moves; a thumb that still
  // follows the pointer leaves the right end within half a second.
  EXPECT_FALSE(PollFor(0.5, [&] { return !atTheRight(); })) << "the thumb went on to " << centre;
}

TEST_F(SdlSliderStoryTest, AFastDragReleasedPastTheRightEdgeEndsAtTheRight) { DragOutAndOn(false); }

TEST_F(SdlSliderStoryTest, TheSameDragSeenLateByABusyProgramEndsAtTheRight) { DragOutAndOn(true); }

}  // namespace
