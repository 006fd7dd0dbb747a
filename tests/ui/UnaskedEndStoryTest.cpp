// The real program on an X server of the test's own, ended in ways the user
// did not choose while a changed rule list asks "Save changes?": by SIGTERM,
// and by the X server going away. Each time the program ends by itself at
// once, and the list is kept, with the file it belongs to, for the next start.
#include "CommandDriving.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using uitest::PollFor;

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& directory = "", bool quiet = false) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  for (const std::string& setting : environment)
    putenv(const_cast<char*>(setting.c_str()));
  if (quiet) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
  }
  uitest::ExecCommand(argv);
}

// Runs xdotool to its end on `display`; its output, and whether it exited 0.
bool XDoTool(const std::string& display, std::vector<std::string> arguments,
             std::string* output = nullptr) {
  arguments.insert(arguments.begin(), "xdotool");
  return uitest::RunCommand(arguments, output, display.c_str());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class UnaskedEndStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = made.Path();
    ASSERT_FALSE(folder.empty());
    fs::create_directory(folder + "/run");
    fs::permissions(folder + "/run", fs::perms::owner_all);
    std::ifstream sheet(COMBRIX_RULE_SHEET, std::ios::binary);
    std::ofstream(folder + "/rule_control.tga", std::ios::binary) << sheet.rdbuf();
    std::ofstream(folder + "/one.rules", std::ios::binary)
        << "%Combrix vers.1.0\nlife\ta3456 A2B2C2\n";
    StartXServer();
    ASSERT_GT(xserver, 0) << "no Xvfb could be started and reached (needs Xvfb and xdotool)";
    ASSERT_TRUE(XDoTool(display, {"version"})) << "needs xdotool (tools/setup-deps.sh)";
  }

  void TearDown() override {
    if (program > 0 && !ended) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    StopXServer();
  }

  // A private Xvfb on the first number that is free, as tools/with-display.sh
  // finds one; ready once it has written its number and a client reaches it
  // (a server starting beside it may have taken the number meanwhile).
  void StartXServer() {
    for (int n = 140; n < 200 && xserver <= 0; n++) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
          fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string number = ":" + std::to_string(n);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", number.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
               "1280x1024x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(fds[1]);
      char got[16] = {};
      const ssize_t length = read(fds[0], got, sizeof got - 1);
      close(fds[0]);
      if (length > 0 && XDoTool(":" + std::to_string(n), {"getmouselocation"})) {
        xserver = pid;
        display = ":" + std::to_string(n);
      } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  }

  void StopXServer() {
    if (xserver <= 0) return;
    kill(xserver, SIGTERM);
    waitpid(xserver, nullptr, 0);
    xserver = -1;
  }

  void StartProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {COMBRIX_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program = Spawn(argv,
                    {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + folder + "/run",
                     "XDG_STATE_HOME=" + folder + "/state", "SDL_VIDEODRIVER=x11",
                     // Without '=' these leave the environment.
                     "COMBRIX_DISPLAY", "COMBRIX_SCALE", "WAYLAND_DISPLAY"},
                    folder, true);
    ASSERT_GT(program, 0);
  }

  bool Ended() {
    if (!ended && waitpid(program, &status, WNOHANG) == program) ended = true;
    return ended;
  }

  // The X window shown with exactly that title; 0 when none shows.
  unsigned long FindWindow(const std::string& title) {
    unsigned long found = 0;
    PollFor(30, [&] {
      std::string ids;
      if (XDoTool(display, {"search", "--onlyvisible", "--name", "^" + title + "$"}, &ids))
        found = std::strtoul(ids.c_str(), nullptr, 10);
      return found != 0 || Ended();
    });
    return found;
  }

  bool Gone(const std::string& title) {
    return PollFor(30, [&] {
      return !XDoTool(display, {"search", "--onlyvisible", "--name", "^" + title + "$"});
    });
  }

  void Keys(unsigned long window, const char* keys) {
    ASSERT_TRUE(XDoTool(display, {"windowfocus", "--sync", std::to_string(window), "key", keys}));
  }

  // Opens one.rules, adds the current rule to it (Ctrl+D, then Enter in the
  // name dialog) and closes it (Ctrl+W): the question that shows proves the
  // list changed.
  void ChangeTheListAndAskToClose() {
    StartProgram({"one.rules"});
    const unsigned long list = FindWindow("one.rules");
    ASSERT_NE(list, 0u) << "no rule list; the program " << (Ended() ? "ended" : "runs");
    // A person types once the program has come up: every window is there.
    for (const char* title : {"Controler", "Rule", "life display"})
      ASSERT_NE(FindWindow(title), 0u) << title;
    Keys(list, "ctrl+d");
    const unsigned long dialog = FindWindow("Name Input");
    ASSERT_NE(dialog, 0u);
    Keys(dialog, "Return");
    ASSERT_TRUE(Gone("Name Input"));
    Keys(list, "ctrl+w");
    ASSERT_NE(FindWindow("Close Alert"), 0u) << "the list did not ask before closing";
  }

  std::vector<fs::path> Kept() {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder + "/state/combrix", ignored))
      files.push_back(entry.path());
    return files;
  }

  TempFolder made{"combrix-end"};
  std::string folder;
  std::string display;
  pid_t xserver = -1;
  pid_t program = -1;
  bool ended = false;
  int status = 0;
};

TEST_F(UnaskedEndStoryTest, TheProgramEndsAtOnceAndKeepsTheChangedList) {
  struct Case {
    const char* how;
    int signal;  // 0: the X server is killed
    int exitStatus;
  };
  for (const Case& c : {Case{"SIGTERM", SIGTERM, 0}, Case{"SIGHUP", SIGHUP, 0},
                        Case{"SIGINT", SIGINT, 0}, Case{"X server killed", 0, 1}}) {
    SCOPED_TRACE(c.how);
    std::error_code ignored;
    fs::remove_all(folder + "/state", ignored);
    if (xserver <= 0) StartXServer();
    ASSERT_GT(xserver, 0) << "no Xvfb could be started and reached (needs Xvfb and xdotool)";
    ended = false;
    ChangeTheListAndAskToClose();
    if (c.signal != 0)
      kill(program, c.signal);
    else
      StopXServer();
    ASSERT_TRUE(PollFor(30, [&] { return Ended(); })) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);

    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    struct stat info;
    ASSERT_EQ(stat((folder + "/state/combrix").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(kept[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file it belongs to, then the document as it would have been saved.
    EXPECT_EQ(ReadFile(kept[0]), "%Combrix kept list 1\norigin " + folder +
                                     "/one.rules\n%Combrix vers.1.0\nlife\ta3456 A2B2C2\n"
                                     "new rule\ta3456 A2B2C2\n");
    // The document itself is untouched.
    EXPECT_EQ(ReadFile(folder + "/one.rules"), "%Combrix vers.1.0\nlife\ta3456 A2B2C2\n");
  }
}

TEST_F(UnaskedEndStoryTest, TheNextStartOffersTheKeptListBack) {
  ChangeTheListAndAskToClose();
  kill(program, SIGTERM);
  ASSERT_TRUE(PollFor(30, [&] { return Ended(); }));
  ASSERT_EQ(Kept().size(), 1u);

  ended = false;
  StartProgram({});
  const unsigned long offer = FindWindow("Recover Alert");
  ASSERT_NE(offer, 0u);
  Keys(offer, "Return");  // "Recover", the default
  const unsigned long list = FindWindow("one.rules \\(recovered\\)");
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(PollFor(30, [&] { return Kept().empty(); }));
  // Still changed: closing it asks.
  Keys(list, "ctrl+w");
  EXPECT_NE(FindWindow("Close Alert"), 0u);
}

}  // namespace
