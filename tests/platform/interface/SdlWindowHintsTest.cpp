// What a real window on X11 tells a window manager of the buttons its
// flags leave, read back from the X server as a manager reads it: when the
// window is made, when its flags change while it shows, and never for a
// window without a border, which would get a frame from it.
#include "Eventually.h"
#include "InterfaceTestSupport.h"
#include "SdlTestSupport.h"

#include "interface/private/X11Property.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros would break its headers.
#include <X11/Xlib.h>

#include <string>
#include <vector>

using namespace itest;

namespace {

// The Motif hints: which fields count, then the functions and decorations.
constexpr long kFunctionsCount = 1 << 0;
constexpr long kDecorationsCount = 1 << 1;
constexpr long kMove = 1 << 2;
constexpr long kMinimize = 1 << 3;
constexpr long kMaximize = 1 << 4;
constexpr long kClose = 1 << 5;
constexpr long kDecorMinimize = 1 << 5;
constexpr long kDecorMaximize = 1 << 6;

class SdlWindowHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
    ASSERT_FALSE(display_is_headless());
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Known to the server before any window is made: SDL writes its own
    // hints only where the atom exists already.
    hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  }

  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
  }

  // The window's hints as the X server holds them; {-1} before it is made.
  std::vector<long> Hints(BWindow* window) {
    const unsigned long id = DisplayDriver::XWindow(window);
    if (id == 0) return {-1};
    return X11Property::Longs(display, XGetWindowProperty, XFree, id, hints, hints, 5);
  }

  // The window comes to carry `expected` (empty: no hints at all).
  ::testing::AssertionResult Carries(BWindow* window, const std::vector<long>& expected) {
    std::vector<long> got;
    if (eventually([&] { return (got = Hints(window)) == expected; }, 10000000))
      return ::testing::AssertionSuccess();
    auto text = [](const std::vector<long>& v) {
      std::string t;
      for (long item : v)
        t += (t.empty() ? "" : " ") + std::to_string(item);
      return t.empty() ? std::string("none") : t;
    };
    return ::testing::AssertionFailure()
           << "hints " << text(got) << " instead of " << text(expected);
  }

  Display* display = nullptr;
  Atom hints = 0;
};

// Hints that allow everything but what `functions` and `decorations` leave out.
std::vector<long> Without(long functions, long decorations) {
  const long allFunctions = (1 << 1) | kMove | kMinimize | kMaximize | kClose;
  const long allDecorations =
      (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | kDecorMinimize | kDecorMaximize;
  return {kFunctionsCount | kDecorationsCount, allFunctions & ~functions,
          allDecorations & ~decorations, 0, 0};
}

TEST_F(SdlWindowHintsTest, EachFlagTakesItsButtonAway) {
  struct Case {
    const char* name;
    window_look look;
    uint32 flags;
    std::vector<long> expected;
  } cases[] = {
      {"no flags", B_TITLED_WINDOW_LOOK, B_ASYNCHRONOUS_CONTROLS, {}},
      {"fixed size", B_TITLED_WINDOW_LOOK, B_NOT_RESIZABLE, Without(kMaximize, kDecorMaximize)},
      {"no zoom", B_TITLED_WINDOW_LOOK, B_NOT_ZOOMABLE, Without(kMaximize, kDecorMaximize)},
      {"no minimise", B_TITLED_WINDOW_LOOK, B_NOT_MINIMIZABLE, Without(kMinimize, kDecorMinimize)},
      {"no close", B_TITLED_WINDOW_LOOK, B_NOT_CLOSABLE, Without(kClose, 0)},
      // SDL's own: no decorations at all.
      {"no border",
       B_NO_BORDER_WINDOW_LOOK,
       B_NOT_RESIZABLE | B_NOT_CLOSABLE,
       {kDecorationsCount, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* window =
        new BWindow(BRect(100, 100, 299, 199), c.name, c.look, B_NORMAL_WINDOW_FEEL, c.flags);
    EXPECT_TRUE(Carries(window, c.expected));
    Close(window);
  }
}

TEST_F(SdlWindowHintsTest, FlagsChangedWhileShownAreToldAgain) {
  auto* window =
      new BWindow(BRect(100, 100, 299, 199), "Changing", B_TITLED_WINDOW, B_NOT_ZOOMABLE);
  window->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  EXPECT_TRUE(Carries(window, Without(kMaximize, kDecorMaximize)));
  ASSERT_TRUE(window->Lock());
  window->SetFlags(B_NOT_CLOSABLE | B_NOT_MINIMIZABLE);
  window->Unlock();
  EXPECT_TRUE(Carries(window, Without(kClose | kMinimize, kDecorMinimize)));
  ASSERT_TRUE(window->Lock());
  window->SetFlags(0);
  window->Unlock();
  EXPECT_TRUE(Carries(window, {}));
  Close(window);
}

}  // namespace
