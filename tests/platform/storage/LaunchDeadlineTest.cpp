// A later start that keeps sending a byte now and then, never ending its
// message, is dropped once its time is up, also when the running one was
// held up meanwhile by another start whose files it could not post yet.
#include "Eventually.h"
#include "LaunchTestSupport.h"
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

int Connect(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends a byte every millisecond or so until `until`; true when the other
// end hung up.
bool TrickleUntilDropped(int fd, Clock::time_point until) {
  while (Clock::now() < until) {
    pollfd wait = {fd, POLLIN, 0};
    if (poll(&wait, 1, 1) == 1) {
      char answer = 0;
      if (recv(fd, &answer, 1, MSG_DONTWAIT) <= 0) return true;
      continue;
    }
    // While nobody reads, the socket's buffer fills; that is no hang-up.
    const char byte = 'x';
    if (send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 && errno != EAGAIN) return true;
  }
  return false;
}

TEST(LaunchDeadline, AStartThatTricklesIsDroppedWhenItsTimeIsUp) {
  stest::TempDir runtime;
  ASSERT_FALSE(runtime.Path().empty());
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ltest::RunningApp running;
  running.Sync();
  const std::string path = runtime / ltest::kSocketName;

  const int trickler = Connect(path);
  ASSERT_GE(trickler, 0);
  // The application is busy and its queue full: the next start's request
  // waits to be posted, and the listener with it.
  ASSERT_TRUE(be_app->Lock());
  BMessage filler('fill');
  // The application's thread takes one and waits for the lock; then the
  // rest fill its queue.
  ASSERT_EQ(be_app_messenger.SendMessage(&filler), B_OK);
  ASSERT_TRUE(eventually([] { return be_app->CountLockRequests() == 2; }));
  while (be_app_messenger.SendMessage(&filler, static_cast<BHandler*>(nullptr), 0) == B_OK) {
  }
  const int start = Connect(path);
  ASSERT_GE(start, 0);
  const BMessage relaunch(B_SILENT_RELAUNCH);
  std::string bytes(static_cast<size_t>(relaunch.FlattenedSize()), '\0');
  relaunch.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(send(start, bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
  shutdown(start, SHUT_WR);
  // Past the trickler's two seconds while the listener waits.
  const bool early = TrickleUntilDropped(trickler, Clock::now() + std::chrono::milliseconds(2500));
  be_app->Unlock();

  const bool dropped =
      early || TrickleUntilDropped(trickler, Clock::now() + std::chrono::seconds(8));
  EXPECT_TRUE(dropped) << "the trickling start was kept on long after its time";
  close(trickler);
  pollfd answer = {start, POLLIN, 0};
  EXPECT_EQ(poll(&answer, 1, 10000), 1) << "the waiting start got no answer";
  close(start);
}

}  // namespace
