#include "app/private/LaunchListener.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "app/private/LaunchMessage.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace {

// A start that connects and then stalls is dropped after this long; the
// others are served meanwhile.
constexpr std::chrono::milliseconds kReadDeadline(2000);
// Connections read at once; beyond them the oldest is dropped.
constexpr size_t kMaxConnections = 32;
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

// One thread serves every connection at once: each is read as its bytes
// come, so a start that stalls holds up no other.
void LaunchListener::Listen() {
  std::vector<Connection> connections;
  for (;;) {
    std::vector<pollfd> waits = {{fWake, POLLIN, 0}, {fClaim.fd, POLLIN, 0}};
    auto now = std::chrono::steady_clock::now();
    auto next = now + kReadDeadline;
    for (const Connection& c : connections) {
      waits.push_back({c.fd, POLLIN, 0});
      next = std::min(next, c.deadline);
    }
    // A deadline already past is no reason to wait for ever.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
    const int ready =
        poll(waits.data(), waits.size(), static_cast<int>(std::max<int64_t>(wait.count(), 0)) + 1);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && waits[0].revents != 0) break;
    now = std::chrono::steady_clock::now();
    // Read what came, and finish or drop each connection that is done.
    std::vector<Connection> open;
    for (size_t i = 0; i < connections.size(); i++) {
      Connection& c = connections[i];
      const bool readable = ready > 0 && waits[i + 2].revents != 0;
      // Bytes that still trickle in buy no more time.
      if ((readable && !Read(&c)) || now >= c.deadline) {
        close(c.fd);
        if (!fRunning) break;
        continue;
      }
      open.push_back(c);
    }
    connections.swap(open);
    if (!fRunning) break;
    if (ready > 0 && (waits[1].revents & POLLIN) != 0) {
      const int fd = accept4(fClaim.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0 && !launch_peer_is_user(fd)) {
        close(fd);
      } else if (fd >= 0) {
        if (connections.size() >= kMaxConnections) {
          close(connections.front().fd);
          connections.erase(connections.begin());
        }
        connections.push_back({fd, {}, now + kReadDeadline});
      }
    }
  }
  for (const Connection& c : connections)
    close(c.fd);
}

// False once the connection is finished: answered, refused or broken.
bool LaunchListener::Read(Connection* c) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = recv(c->fd, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0) return false;
    if (n == 0) break;
    c->bytes.insert(c->bytes.end(), chunk, chunk + n);
    if (c->bytes.size() > kMaxLaunchMessageSize) return false;
  }
  Answer(*c);
  return false;
}

void LaunchListener::Answer(const Connection& c) {
  // The answer follows the posting, so a start that heard 'y' knows its
  // files are queued in the application.
  BMessage message;
  bool taken = read_launch_message(c.bytes.data(), c.bytes.size(), &message) == B_OK;
  if (taken && message.what == B_SILENT_RELAUNCH) {
    taken = Post(&message);
  } else if (taken) {
    for (BMessage& one : split_refs(message))
      taken = taken && Post(&one);
  }
  const char answer = taken ? 'y' : 'n';
  send(c.fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool LaunchListener::Post(BMessage* message) {
  // A full queue is waited out, but never past a stop request: the
  // application may be waiting for this thread to end.
  for (;;) {
    BHandler* const noReplyHandler = nullptr;
    const status_t status = fTarget.SendMessage(message, noReplyHandler, kPostStep);
    if (status != B_TIMED_OUT && status != B_WOULD_BLOCK) return status == B_OK;
    pollfd wake = {fWake, POLLIN, 0};
    if (poll(&wake, 1, 0) != 0) {
      fRunning = false;
      return false;
    }
  }
}
