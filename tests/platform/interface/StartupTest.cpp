// A program that needs a desktop and finds none says so in one line and
// ends with status 1 instead of crashing.
#include "interface/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
