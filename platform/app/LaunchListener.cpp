#include "app/private/LaunchListener.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "app/private/LaunchMessage.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <vector>

namespace {

// A start that connects and then stalls holds the others up this long.
constexpr std::chrono::milliseconds kReadDeadline(2000);
constexpr bigtime_t kPostStep = 100000;

}  // namespace

LaunchListener::LaunchListener(const std::string& path, const LaunchClaim& claim, BMessenger target)
    : fPath(path), fClaim(claim), fTarget(target), fWake(eventfd(0, EFD_CLOEXEC)) {
  if (fWake >= 0) fThread = std::thread([this] { Listen(); });
}

LaunchListener::~LaunchListener() {
  if (fThread.joinable()) {
    const uint64_t one = 1;
    while (write(fWake, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    fThread.join();
  }
  if (fWake >= 0) close(fWake);
  release_launch_socket(fPath, fClaim);
}

void LaunchListener::Listen() {
  for (;;) {
    pollfd waits[2] = {{fWake, POLLIN, 0}, {fClaim.fd, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[0].revents != 0) return;
    if ((waits[1].revents & POLLIN) == 0) continue;
    const int connection = accept4(fClaim.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Serve(connection);
    close(connection);
  }
}

void LaunchListener::Serve(int connection) {
  if (!launch_peer_is_user(connection)) return;
  // Read to the end of the message, but never more than the limit allows
  // and never past the deadline; a stop request ends the wait too.
  std::vector<char> bytes;
  char chunk[4096];
  const auto deadline = std::chrono::steady_clock::now() + kReadDeadline;
  bool ended = false;
  while (!ended && bytes.size() <= kMaxLaunchMessageSize) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd waits[2] = {{fWake, POLLIN, 0}, {connection, POLLIN, 0}};
    const int ready = poll(waits, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || waits[0].revents != 0) return;
    const ssize_t n = recv(connection, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return;
    if (n == 0) ended = true;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // The answer follows the posting, so a start that heard 'y' knows its
  // files are queued in the application.
  BMessage message;
  bool taken = ended && read_launch_message(bytes.data(), bytes.size(), &message) == B_OK;
  if (taken && message.what == B_SILENT_RELAUNCH) {
    taken = Post(&message);
  } else if (taken) {
    for (BMessage& one : split_refs(message))
      taken = taken && Post(&one);
  }
  const char answer = taken ? 'y' : 'n';
  send(connection, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool LaunchListener::Post(BMessage* message) {
  // A full queue is waited out, but never past a stop request: the
  // application may be waiting for this thread to end.
  for (;;) {
    BHandler* const noReplyHandler = nullptr;
    const status_t status = fTarget.SendMessage(message, noReplyHandler, kPostStep);
    if (status != B_TIMED_OUT && status != B_WOULD_BLOCK) return status == B_OK;
    pollfd wake = {fWake, POLLIN, 0};
    if (poll(&wake, 1, 0) != 0) return false;
  }
}
