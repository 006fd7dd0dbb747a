// The desktop backend on a real X server. Only the display server's thread
// talks to the X server: a window thread that woke it through the X server
// could meet the lost connection there, and Xlib never returns from that.
#include "Eventually.h"
#include "InterfaceTestSupport.h"
#include "SdlTestSupport.h"

#include "interface/Display.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace itest;

namespace {

std::atomic<int> gServerFlushes{0};
std::atomic<int> gOtherFlushes{0};

bool OnServerThread() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return std::strcmp(name, "display server") == 0;
}

}  // namespace

// Every request reaches the X server through XFlush, in SDL too: this one
// notes which thread sent it, then hands it to Xlib's.
extern "C" int XFlush(void* display) {
  using Flush = int (*)(void*);
  static const auto real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "XFlush"));
  (OnServerThread() ? gServerFlushes : gOtherFlushes).fetch_add(1);
  return real(display);
}

namespace {

// The display server's thread, as /proc names it.
std::string ServerTask() {
  DIR* tasks = opendir("/proc/self/task");
  std::string found;
  while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
    std::string comm;
    std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), comm);
    if (comm == "display server") found = std::string("/proc/self/task/") + entry->d_name;
  }
  if (tasks != nullptr) closedir(tasks);
  return found;
}

// Asleep in poll(): waiting for the desktop or for a wake-up.
bool Waiting(const std::string& task) {
  std::ifstream in(task + "/syscall");
  long number = -1;
  if (!(in >> number)) return false;  // "running"
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

TEST(SDLBackend, WindowThreadsWakeTheServerWithoutTalkingToTheXServer) {
  if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
  ASSERT_FALSE(display_is_headless());
  auto* window = new BWindow(BRect(100, 100, 299, 199), "Woken", B_TITLED_WINDOW, 0);
  window->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  const std::string server = ServerTask();
  ASSERT_FALSE(server.empty());
  for (int i = 0; i < 20; i++) {
    ASSERT_TRUE(eventually([&] { return Waiting(server); }));
    ASSERT_TRUE(window->Lock());
    window->SetTitle(("Woken " + std::to_string(i)).c_str());
    window->Unlock();
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  EXPECT_GT(gServerFlushes.load(), 0) << "XFlush was not seen at all";
  EXPECT_EQ(gOtherFlushes.load(), 0);
  Close(window);
}

// The X server's end shows as an error on the connection, not as a signal
// that ends the program before it has kept anything.
TEST(SDLBackend, AWriteToAClosedConnectionIsAnErrorNotTheEnd) {
  if (!OpenTheDesktop()) GTEST_SKIP() << "no X server to open windows on";
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  close(pair[1]);
  const char byte = 0;
  EXPECT_EQ(write(pair[0], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(pair[0]);
}

}  // namespace
