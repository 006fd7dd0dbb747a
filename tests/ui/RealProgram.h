// The built program as a process of its own on the caller's X display, for
// the stories on a real X server: started from its build directory (where
// the build put its picture sheet) on the SDL backend at scale 1, with a
// runtime folder of its own so that it never hands itself to a Combrix the
// user runs; killed, if it still runs, and its folder removed at the end.
#pragma once

#include "CommandDriving.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace uitest {

class RealProgram {
 public:
  RealProgram() = default;
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  ~RealProgram() {
    if (fPid > 0 && !Exited()) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
    if (fRuntime.empty()) return;
    for (const char* leaf :
         {"application_x-vnd.combrix-tamsel", "application_x-vnd.combrix-tamsel.lock"})
      std::remove((fRuntime + "/" + leaf).c_str());
    rmdir(fRuntime.c_str());
  }

  bool Start(const std::string& path) {
    char runtime[] = "/tmp/combrix-sdl-run-XXXXXX";
    if (mkdtemp(runtime) == nullptr) return false;
    fRuntime = runtime;
    for (const char* name :
         {"COMBRIX_DISPLAY", "COMBRIX_SCALE", "GDK_SCALE", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      unsetenv(name);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    const std::string directory = path.substr(0, path.rfind('/'));
    fPid = StartCommand({path}, directory.c_str());
    return fPid > 0;
  }

  pid_t Pid() const { return fPid; }
  // Whether it has ended; its wait status then in WaitStatus().
  bool Exited() {
    if (!fExited && fPid > 0 && waitpid(fPid, &fStatus, WNOHANG) == fPid) fExited = true;
    return fExited;
  }
  int WaitStatus() const { return fStatus; }

  // The mapped X window titled exactly `title`, once the program shows it;
  // 0 when it does not within 30 s or the program ends.
  unsigned long FindWindow(const char* title) {
    unsigned long found = 0;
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

 private:
  pid_t fPid = -1;
  bool fExited = false;
  int fStatus = 0;
  std::string fRuntime;
};

}  // namespace uitest
