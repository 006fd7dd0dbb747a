// The fixture of the stories that run the real program on a real X server
// (tools/with-display.sh --private): the X connection for reading pixels
// back, xdotool for the pointer and keys, and the program itself.
#pragma once

#include "RealProgram.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>

#include <cstdlib>

namespace uitest {

class XServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server (tools/with-display.sh)";
    ASSERT_TRUE(RunCommand({"xdotool", "version"})) << "needs xdotool (tools/setup-deps.sh)";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(IgnoreErrors);
  }

  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
  }

  static int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

  Display* display = nullptr;
  RealProgram program;
};

}  // namespace uitest
