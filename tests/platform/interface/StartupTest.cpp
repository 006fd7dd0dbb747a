// A program that needs a desktop and finds none says so in one line and
// ends with status 1 instead of crashing.
#include "interface/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

// A failed start leaves what the desktop's libraries allocated (SDL's D-Bus
// connection among it) until the process ends; not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\nleak:libxcb.so\n";
}
// Quietly: the tests read what the program writes to stderr.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

TEST(Startup, WithoutADisplayTheProgramSaysSoOnceAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        start_display_or_exit("Combrix", B_DISPLAY_SDL);
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1), "^Combrix: cannot open a display: [^\n]+\n$");
}

TEST(Startup, ADisplayOutOfReachIsNamedWithTheXError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":99999", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        start_display_or_exit("Combrix", B_DISPLAY_SDL);
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1),
      "^Combrix: cannot open a display: X display \":99999\": cannot connect: [^\n]+\n$");
}

}  // namespace
