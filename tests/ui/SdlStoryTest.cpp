// The real program on a real X server, driven as a person would: the pointer
// and the keys go through the X server's test extension (xdotool), and what
// the program drew is read back from the X server itself. It runs under a
// private Xvfb (tools/with-display.sh --private), so no one else's windows
// can lie under the pointer.
#include "SdlProgramTest.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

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

const int kCell = 32;
// Bit 19: birth on three live neighbours, set in the rule the program starts
// with (0x001C1920); the bottom row's fourth cell.
const int kColumn = 3;
const int kRow = 1;
const int kSetOffset = 64;  // the sheet's set pictures lie this far below the clear ones

using uitest::PollFor;
using uitest::RunCommand;

// An RGBA picture as stb_image gives it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  unsigned long Rgb(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
};

class SdlStoryTest : public uitest::SdlProgramTest {
 protected:
  void SetUp() override {
    uitest::SdlProgramTest::SetUp();
    if (HasFatalFailure()) return;

    int components = 0;
    unsigned char* pixels =
        stbi_load(COMBRIX_RULE_SHEET, &sheet.width, &sheet.height, &components, 4);
    ASSERT_NE(pixels, nullptr);
    sheet.rgba.assign(pixels, pixels + static_cast<size_t>(sheet.width) * sheet.height * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(sheet.width, 416);
    ASSERT_EQ(sheet.height, 128);
  }

  // Whether the window shows, at its (x, y), the sheet's 32 x 32 picture at
  // (sx, sy), pixel for pixel.
  bool Shows(Window window, int x, int y, int sx, int sy) {
    XImage* image = XGetImage(display, window, x, y, kCell, kCell, AllPlanes, ZPixmap);
    if (image == nullptr) {
      lastDifference = "the window's pixels could not be read";
      return false;
    }
    bool same = true;
    for (int j = 0; j < kCell && same; j++) {
      for (int i = 0; i < kCell && same; i++) {
        const unsigned long pixel = XGetPixel(image, i, j);
        const unsigned long rgb = (Channel(pixel, image->red_mask) << 16) |
                                  (Channel(pixel, image->green_mask) << 8) |
                                  Channel(pixel, image->blue_mask);
        same = rgb == sheet.Rgb(sx + i, sy + j);
        if (!same) {
          char text[96];
          std::snprintf(text, sizeof text, "at (%d, %d) the screen has %06lx, the sheet %06lx",
                        x + i, y + j, rgb, sheet.Rgb(sx + i, sy + j));
          lastDifference = text;
        }
      }
    }
    XDestroyImage(image);
    return same;
  }

  static unsigned long Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
      shift++;
    return (pixel & mask) >> shift;
  }

  Picture sheet;
  std::string lastDifference;  // where Shows last found the screen unlike the sheet
};

TEST_F(SdlStoryTest, ClickingADiagramCellFlipsItsPictureAndCtrlQEndsTheProgram) {
  StartProgram();
  const Window rule = FindWindow("Rule");
  ASSERT_NE(rule, 0u) << "no window \"Rule\"; the program " << (Exited() ? "ended" : "runs");

  XWindowAttributes attributes;
  ASSERT_TRUE(PollFor(30, [&] {
    return XGetWindowAttributes(display, rule, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }));
  // The diagram and its two buttons, nothing more.
  EXPECT_EQ(attributes.width, 512);
  EXPECT_EQ(attributes.height, 64);

  const int cellX = kColumn * kCell;
  const int cellY = kRow * kCell;
  const int sheetX = kColumn * kCell;
  const int sheetY = kRow * kCell;
  // The oracle tells a set cell from a clear one.
  ASSERT_FALSE(sheet.rgba.empty());
  bool differ = false;
  for (int j = 0; j < kCell; j++)
    for (int i = 0; i < kCell; i++)
      differ |= sheet.Rgb(sheetX + i, sheetY + j) != sheet.Rgb(sheetX + i, sheetY + kSetOffset + j);
  ASSERT_TRUE(differ);

  const int setY = sheetY + kSetOffset;
  ASSERT_TRUE(PollFor(30, [&] { return Shows(rule, cellX, cellY, sheetX, setY); }))
      << "the cell never showed its set picture: " << lastDifference;

  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(display, rule, DefaultRootWindow(display), cellX + kCell / 2,
                                    cellY + kCell / 2, &rootX, &rootY, &child));
  // (--sync waits for the pointer to arrive, so only while it moves.)
  ASSERT_TRUE(
      RunCommand({"xdotool", "mousemove", "--sync", std::to_string(rootX), std::to_string(rootY)}));
  const std::vector<std::string> click = {"xdotool", "click", "1"};
  // Each click flips the bit: first clear, then set again.
  ASSERT_TRUE(RunCommand(click));
  EXPECT_TRUE(PollFor(30, [&] { return Shows(rule, cellX, cellY, sheetX, sheetY); }))
      << "the cell never showed its clear picture: " << lastDifference;
  ASSERT_TRUE(RunCommand(click));
  EXPECT_TRUE(PollFor(30, [&] { return Shows(rule, cellX, cellY, sheetX, setY); }))
      << "the cell never showed its set picture again: " << lastDifference;
  // Its neighbours, bit 18 (set) and bit 3 above (clear), are untouched.
  EXPECT_TRUE(Shows(rule, cellX - kCell, cellY, sheetX - kCell, setY));
  EXPECT_TRUE(Shows(rule, cellX, 0, sheetX, 0));

  ASSERT_TRUE(
      RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(rule), "key", "ctrl+q"}));
  ASSERT_TRUE(PollFor(60, [&] { return Exited(); })) << "the program did not end after Ctrl+Q";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
