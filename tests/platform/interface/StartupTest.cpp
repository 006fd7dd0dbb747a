// A program that needs a desktop and finds none says so in one line and
// ends with status 1 instead of crashing; an application opens the display
// itself and closes the one it opened. Each case runs in a child process:
// the display server can be started once per process only.
#include "app/Application.h"
#include "interface/Display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// A failed start leaves what the desktop's libraries allocated (SDL's D-Bus
// connection among it) until the process ends; not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\nleak:libxcb.so\n";
}
// Quietly: the tests read what the program writes to stderr.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

const char* const kSignature = "application/x-vnd.Combrix-Test";

void ForgetTheDesktop() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("COMBRIX_DISPLAY");
}

TEST(Startup, WithoutADisplayTheProgramSaysSoOnceAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ForgetTheDesktop();
        start_display_or_exit("Combrix", B_DISPLAY_SDL);
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1), "^Combrix: cannot open a display: [^\n]+\n$");
}

TEST(Startup, ADisplayOutOfReachIsNamedWithTheXError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ForgetTheDesktop();
        setenv("DISPLAY", ":99999", 1);
        start_display_or_exit("Combrix", B_DISPLAY_SDL);
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1),
      "^Combrix: cannot open a display: X display \":99999\": cannot connect: [^\n]+\n$");
}

TEST(Startup, WithoutADisplayTheApplicationTellsWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ForgetTheDesktop();
        BApplication application(kSignature);
        std::fprintf(stderr, "%s\n", application.InitFailure());
        std::exit(application.InitCheck() != B_OK ? 1 : 0);
      },
      ::testing::ExitedWithCode(1), "^cannot open a display: [^\n]+\n$");
}

TEST(Startup, TheApplicationClosesTheDisplayItOpened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("COMBRIX_DISPLAY", "headless", 1);
        auto* application = new BApplication(kSignature);
        const bool open = application->InitCheck() == B_OK && display_is_headless();
        delete application;
        std::exit(open && !display_is_headless() ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST(Startup, TheApplicationLeavesADisplayOpenedBeforeIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (start_display(B_DISPLAY_HEADLESS) != B_OK) std::exit(5);
        auto* application = new BApplication(kSignature);
        const bool ok = application->InitCheck() == B_OK;
        delete application;
        std::exit(ok && display_is_headless() ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
