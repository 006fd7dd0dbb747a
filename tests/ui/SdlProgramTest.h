// For the stories that run the real program on a real X server: a fixture
// that opens the display, starts the program from its build directory on the
// SDL backend at scale 1, finds its windows by title, and ends it.
#pragma once

#include "CommandDriving.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace uitest {

class SdlProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server (tools/with-display.sh)";
    ASSERT_TRUE(RunCommand({"xdotool", "version"})) << "needs xdotool (tools/setup-deps.sh)";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(IgnoreXErrors);
  }

  void TearDown() override {
    if (program > 0 && !exited) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    if (display != nullptr) XCloseDisplay(display);
  }

  // Starts the program from its build directory, where the build put the
  // picture sheet, with `files` on its command line.
  void StartProgram(const std::vector<std::string>& files = {}) {
    std::string path = COMBRIX_PROGRAM;
    std::vector<std::string> arguments = {path};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const std::string directory = path.substr(0, path.rfind('/'));
    // The program runs once per user: a runtime folder of its own keeps it
    // from handing itself to a Combrix the user runs.
    ASSERT_FALSE(runtime.Path().empty());
    program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      for (const char* name :
           {"COMBRIX_DISPLAY", "COMBRIX_SCALE", "GDK_SCALE", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        unsetenv(name);
      setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
      execv(path.c_str(), Argv(arguments).data());
      _exit(127);
    }
  }

  bool Exited() {
    if (!exited && waitpid(program, &status, WNOHANG) == program) exited = true;
    return exited;
  }

  // The mapped X window titled exactly `title`, once the program shows it;
  // 0 when it does not within 30 s or the program has ended.
  Window FindWindow(const char* title) {
    Window found = 0;
    const std::string pattern = std::string("^") + title + "$";
    PollFor(30, [&] {
      std::string ids;
      if (Exited() || !RunCommand({"xdotool", "search", "--onlyvisible", "--name", pattern}, &ids))
        return Exited();
      found = std::strtoul(ids.c_str(), nullptr, 10);
      return found != 0;
    });
    return found;
  }

  Display* display = nullptr;
  pid_t program = -1;
  bool exited = false;
  int status = 0;  // the program's wait status once it has exited

 private:
  static int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

  TempFolder runtime{"combrix-sdl-run"};
};

}  // namespace uitest
