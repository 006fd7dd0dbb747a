// Later starts of the program itself, in processes of their own, while the
// program runs here: each hands over what it was given and exits with
// status 0 at once, and one without files brings the running program
// forward.
#include "ProgramTestSupport.h"

#include "app/Application.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using uitest::ProgramTest;

struct Ended {
  int status = -1;  // -1: killed after the safety limit, or no normal exit
  std::string errors;
};

// Runs the program in the test's working directory; a start that failed to
// find this one would run on, so it is killed after a generous limit.
Ended StartProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(COMBRIX_PROGRAM));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Ended ended;
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) return ended;
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], 2);
    setenv("COMBRIX_DISPLAY", "headless", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errors[1]);
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  bool exited = false;
  while (!exited) {
    char buffer[1024];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof(buffer))) > 0;)
      ended.errors.append(buffer, static_cast<size_t>(n));
    exited = waitpid(child, &status, WNOHANG) == child;
    if (!exited && std::chrono::steady_clock::now() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(errors[0]);
      return ended;
    }
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  char buffer[1024];
  for (ssize_t n; (n = read(errors[0], buffer, sizeof(buffer))) > 0;)
    ended.errors.append(buffer, static_cast<size_t>(n));
  close(errors[0]);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  return ended;
}

bool Active(BWindow* window) {
  if (!window->Lock()) return false;
  const bool active = window->IsActive();
  window->Unlock();
  return active;
}

class SecondStartTest : public ProgramTest {};

// The titles of the program's windows now.
std::vector<std::string> WindowTitles() {
  std::vector<std::string> titles;
  for (int32 i = 0; i < be_app->CountWindows(); i++) {
    BWindow* window = be_app->WindowAt(i);
    if (window != nullptr && window->Lock()) {
      titles.push_back(window->Title());
      window->Unlock();
    }
  }
  return titles;
}

int CountTitled(const std::string& title) {
  const std::vector<std::string> titles = WindowTitles();
  return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

TEST_F(SecondStartTest, ALaterStartHandsItsFilesOverAndExits) {
  // Real rule lists in the working directory, which the later start shares.
  for (const char* name : {"one.rules", "two.rules"}) {
    std::ofstream file(name, std::ios::binary);
    file << "%Combrix vers.1.0\nlife\ta3456 A2B2C2\n";
  }
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
    std::vector<std::pair<std::string, int>> windows;  // title, how many by now
  };
  const std::vector<Case> cases = {
      {{"one.rules"}, "", {{"one.rules", 1}}},
      // one.rules is open already: its window comes forward instead.
      {{"one.rules", "two.rules"}, "", {{"one.rules", 1}, {"two.rules", 1}}},
      {{"/no/such/folder/x.rules"}, "/no/such/folder/x.rules", {{"x.rules", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const Ended ended = StartProgram(c.arguments);
    EXPECT_EQ(ended.status, 0) << ended.errors;
    if (c.refused.empty())
      EXPECT_EQ(ended.errors, "");
    else
      EXPECT_NE(ended.errors.find(c.refused), std::string::npos) << ended.errors;
    // Each file opens a window of its own in the running program, once.
    for (const auto& [title, count] : c.windows)
      EXPECT_TRUE(eventually([&] { return CountTitled(title) == count; }))
          << title << " is open " << CountTitled(title) << " times";
  }
  // This one runs on, its engine answering.
  Sync();
  EXPECT_TRUE(app->IsLocked() || app->Lock());
  app->Unlock();
  std::remove("one.rules");
  std::remove("two.rules");
}

TEST_F(SecondStartTest, ALaterStartWithoutFilesBringsTheProgramForward) {
  // The program's newest window that is shown comes forward.
  BWindow* front = nullptr;
  for (int32 i = app->CountWindows() - 1; i >= 0 && front == nullptr; i--) {
    BWindow* window = app->WindowAt(i);
    if (window != nullptr && window->Lock()) {
      if (!window->IsHidden()) front = window;
      window->Unlock();
    }
  }
  ASSERT_NE(front, nullptr);
  BWindow* other = front == rule ? static_cast<BWindow*>(control) : rule;
  ASSERT_TRUE(other->Lock());
  other->Activate();
  other->Unlock();
  ASSERT_TRUE(eventually([&] { return Active(other) && !Active(front); }));

  const Ended ended = StartProgram({});
  EXPECT_EQ(ended.status, 0) << ended.errors;
  EXPECT_EQ(ended.errors, "");
  EXPECT_TRUE(eventually([&] { return Active(front); }));
}

TEST_F(SecondStartTest, ALaterStartRestoresEveryMinimisedWindow) {
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  const std::vector<BWindow*> windows = {display, control, rule};
  // As the window manager minimises them.
  for (BWindow* window : windows) {
    ASSERT_TRUE(window->Lock());
    window->Minimize(true);
    window->Unlock();
  }
  ASSERT_TRUE(eventually(
      [&] { return std::none_of(windows.begin(), windows.end(), DisplayDriver::IsOnScreen); }));

  const Ended ended = StartProgram({});
  EXPECT_EQ(ended.status, 0) << ended.errors;
  for (BWindow* window : windows)
    EXPECT_TRUE(eventually([&] { return DisplayDriver::IsOnScreen(window); })) << window->Title();
  EXPECT_TRUE(eventually([&] { return Active(rule) || Active(control) || Active(display); }));
}

}  // namespace
