// For the stories that run the real program and desktop tools (xdotool) as
// processes of their own: running a command, and waiting for a condition.
#pragma once

#include "Argv.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

// Polls every 20 ms until `condition` holds or `seconds` pass.
inline bool PollFor(double seconds, const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// In a child process: becomes the command, or ends with 127.
[[noreturn]] inline void ExecCommand(const std::vector<std::string>& argv) {
  std::vector<char*> args = Argv(argv);
  execvp(args[0], args.data());
  _exit(127);
}

// Starts a command without waiting for it, in `directory` when one is
// named, its standard error dropped when `quiet`; its process id, or -1.
inline pid_t StartCommand(const std::vector<std::string>& argv, const char* directory = nullptr,
                          bool quiet = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (directory != nullptr && chdir(directory) != 0) _exit(126);
    if (quiet && freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    ExecCommand(argv);
  }
  return pid;
}

// Runs a command to its end, on the X display `display` when one is named;
// its standard output, and whether it exited 0.
inline bool RunCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
                       const char* display = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (display != nullptr) setenv("DISPLAY", display, 1);
    ExecCommand(argv);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  if (output != nullptr) *output = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace uitest
