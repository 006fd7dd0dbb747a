// The real program, started from its build directory as a process of its
// own on the SDL backend at scale 1, for the stories that drive it through
// a real X server; and its windows found there by title (xdotool).
#pragma once

#include "CommandDriving.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace uitest {

// Why the machine cannot run the real-window stories; empty when it can.
inline std::string MissingForRealWindows() {
  if (std::getenv("DISPLAY") == nullptr) return "needs an X server (tools/with-display.sh)";
  if (!RunCommand({"xdotool", "version"})) return "needs xdotool (tools/setup-deps.sh)";
  return "";
}

class SdlProgram {
 public:
  SdlProgram() = default;
  SdlProgram(const SdlProgram&) = delete;
  SdlProgram& operator=(const SdlProgram&) = delete;
  ~SdlProgram() {
    if (fPid > 0 && !fExited) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
    if (fRuntime.empty()) return;
    for (const char* leaf :
         {"application_x-vnd.combrix-tamsel", "application_x-vnd.combrix-tamsel.lock"})
      std::remove((fRuntime + "/" + leaf).c_str());
    rmdir(fRuntime.c_str());
  }

  // False when it could not be started. `path`: the program, beside which
  // the build put its picture sheet.
  bool Start(const std::string& path) {
    const std::string directory = path.substr(0, path.rfind('/'));
    // The program runs once per user: a runtime folder of its own keeps it
    // from handing itself to a Combrix the user runs.
    char runtime[] = "/tmp/combrix-sdl-run-XXXXXX";
    if (mkdtemp(runtime) == nullptr) return false;
    fRuntime = runtime;
    fPid = fork();
    if (fPid < 0) return false;
    if (fPid == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      for (const char* name :
           {"COMBRIX_DISPLAY", "COMBRIX_SCALE", "GDK_SCALE", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        unsetenv(name);
      setenv("XDG_RUNTIME_DIR", runtime, 1);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }

  bool Exited() {
    if (!fExited && fPid > 0 && waitpid(fPid, &fStatus, WNOHANG) == fPid) fExited = true;
    return fExited;
  }
  int ExitStatus() const { return fStatus; }  // as waitpid gives it
  pid_t Pid() const { return fPid; }

  // The id of the mapped X window titled exactly `title`, once the program
  // shows it; 0 when it did not within 30 seconds or the program ended.
  unsigned long FindWindow(const std::string& title) {
    unsigned long found = 0;
    PollFor(30, [&] {
      std::string ids;
      if (Exited() ||
          !RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, &ids))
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
