// The real program on a private Xvfb with a window manager, as a desktop
// meets it: it says nothing on its standard streams in a normal run (no
// runtime folder, a bell without a sound card), lets the bell's audio
// device go once the tone has played, and costs next to nothing while its
// display is minimised.
#include "CommandDriving.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using uitest::PollFor;
using uitest::RunCommand;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WindowManagerRuns() {
  std::string root;
  return RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &root) &&
         root.find("window id") != std::string::npos;
}

class QuietCitizenStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server (tools/with-display.sh)";
    ASSERT_TRUE(RunCommand({"xdotool", "version"})) << "needs xdotool (tools/setup-deps.sh)";
    char pattern[] = "/tmp/combrix-quiet-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // ALSA with no configuration knows no card: a machine without sound.
    std::ofstream(folder + "/alsa.conf");
  }

  void TearDown() override {
    if (program > 0 && !Ended()) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    if (manager > 0) {
      kill(manager, SIGTERM);
      waitpid(manager, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Openbox, unless the display has a window manager already.
  void StartWindowManager() {
    if (WindowManagerRuns()) return;
    manager = fork();
    ASSERT_GE(manager, 0);
    if (manager == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(PollFor(30, WindowManagerRuns)) << "openbox did not start";
  }

  // From the build directory, where its picture sheet is; standard output
  // and error go to files of the test's. No XDG_RUNTIME_DIR: the launch
  // socket goes to a folder of the program's own under TMPDIR.
  void StartProgram(const std::vector<std::string>& environment) {
    const std::string path = COMBRIX_PROGRAM;
    const std::string directory = path.substr(0, path.rfind('/'));
    program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      for (const char* name : {"COMBRIX_DISPLAY", "COMBRIX_SCALE", "GDK_SCALE", "WAYLAND_DISPLAY",
                               "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER"})
        unsetenv(name);
      setenv("TMPDIR", folder.c_str(), 1);
      for (const std::string& setting : environment)
        putenv(const_cast<char*>(setting.c_str()));
      const int out = open((folder + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((folder + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  bool Ended() {
    if (!ended && waitpid(program, &status, WNOHANG) == program) ended = true;
    return ended;
  }

  unsigned long FindWindow(const std::string& title, bool visible = true) {
    unsigned long found = 0;
    PollFor(30, [&] {
      std::vector<std::string> search = {"xdotool", "search", "--name", "^" + title + "$"};
      if (visible) search.insert(search.begin() + 2, "--onlyvisible");
      std::string ids;
      if (RunCommand(search, &ids)) found = std::strtoul(ids.c_str(), nullptr, 10);
      return found != 0 || Ended();
    });
    return found;
  }

  void Keys(unsigned long window, const char* keys) {
    ASSERT_TRUE(
        RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(window), "key", keys}));
  }

  // Once the program has come up: every window shows.
  unsigned long WaitForWindows() {
    for (const char* title : {"Rule", "life display"})
      EXPECT_NE(FindWindow(title), 0u) << title;
    return FindWindow("Controler");
  }

  // Copy with no cells selected: the program answers with its bell.
  void RingTheBell(unsigned long control) { Keys(control, "ctrl+c"); }

  void Quit(unsigned long control) {
    Keys(control, "ctrl+q");
    ASSERT_TRUE(PollFor(30, [&] { return Ended(); })) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  // The names of the program's threads.
  std::vector<std::string> Threads() {
    std::vector<std::string> names;
    const std::string tasks = "/proc/" + std::to_string(program) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::string name = ReadFile(tasks + "/" + entry->d_name + "/comm");
      if (!name.empty() && name.back() == '\n') name.pop_back();
      names.push_back(name);
    }
    closedir(dir);
    return names;
  }

  bool PlaysSound() {
    for (const std::string& name : Threads())
      if (name.rfind("SDLAudio", 0) == 0) return true;
    return false;
  }

  // The program's CPU time, user and system, in seconds.
  double CpuSeconds() {
    const std::string text = ReadFile("/proc/" + std::to_string(program) + "/stat");
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int k = 3; k <= 15 && rest >> field; k++)
      if (k == 14 || k == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  std::string folder;
  pid_t program = -1;
  pid_t manager = -1;
  bool ended = false;
  int status = 0;
};

TEST_F(QuietCitizenStoryTest, ARunWithoutRuntimeFolderOrSoundCardPrintsNothing) {
  StartProgram({"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + folder + "/alsa.conf"});
  const unsigned long control = WaitForWindows();
  ASSERT_NE(control, 0u) << "the program " << (Ended() ? "ended" : "runs");
  RingTheBell(control);
  RingTheBell(control);
  Quit(control);
  EXPECT_EQ(ReadFile(folder + "/stderr"), "");
  EXPECT_EQ(ReadFile(folder + "/stdout"), "");
}

TEST_F(QuietCitizenStoryTest, TheBellLetsItsAudioDeviceGoOnceTheToneHasPlayed) {
  // SDL's silent driver stands in for a sound card: a device open plays
  // through a thread of its own.
  StartProgram({"SDL_AUDIODRIVER=dummy"});
  const unsigned long control = WaitForWindows();
  ASSERT_NE(control, 0u) << "the program " << (Ended() ? "ended" : "runs");
  ASSERT_FALSE(PlaysSound());
  for (int ring = 0; ring < 2; ring++) {
    RingTheBell(control);
    ASSERT_TRUE(PollFor(10, [&] { return PlaysSound(); })) << "the bell did not sound";
    EXPECT_TRUE(PollFor(10, [&] { return !PlaysSound(); })) << "the device stays open";
  }
  Quit(control);
}

TEST_F(QuietCitizenStoryTest, AMinimisedDisplayCostsNextToNothing) {
  StartWindowManager();
  StartProgram({});
  const unsigned long control = WaitForWindows();
  ASSERT_NE(control, 0u) << "the program " << (Ended() ? "ended" : "runs");
  const unsigned long display = FindWindow("life display");
  ASSERT_TRUE(RunCommand({"xdotool", "windowminimize", "--sync", std::to_string(display)}));
  ASSERT_TRUE(PollFor(10, [&] {
    return !RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^life display$"});
  }));
  // A measuring window, after the display's last frames have settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  const double cpu0 = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double percent = (CpuSeconds() - cpu0) / wall * 100;
  std::printf("CPU with the display minimised: %.1f %% of a core\n", percent);
  EXPECT_LT(percent, 10) << "of a core, with the display minimised at the default speed";
  // Shown again, it is still the living picture.
  ASSERT_TRUE(RunCommand({"xdotool", "windowactivate", "--sync", std::to_string(display)}));
  EXPECT_NE(FindWindow("life display"), 0u);
  Quit(control);
}

}  // namespace
