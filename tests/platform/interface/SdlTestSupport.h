// What the tests on a real desktop share: opening the SDL display, and the
// leaks of the desktop's own libraries left out. Include it in one file of
// a test program only (it defines the suppressions).
#pragma once

#include "interface/Display.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

// What the desktop's own libraries keep until the process ends (the D-Bus
// connection SDL opens is never shut down) is not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}

namespace itest {

// Opens the SDL display; false when there is none to open windows on, and
// then a failure too if a display is named but cannot be opened.
inline bool OpenTheDesktop() {
  BString why;
  const status_t status = start_display(B_DISPLAY_SDL, &why);
  if (status == B_OK || status == B_ALREADY_RUNNING) return true;
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
    ADD_FAILURE() << "a display is named but cannot be opened: " << why.String();
  return false;
}

}  // namespace itest
