#include "app/private/LaunchSocket.h"

#include "app/Message.h"
#include "app/private/LaunchMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kAnswerTimeoutMs = 5000;

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A folder only this user can enter: a real directory (no link), owned by
// the user, with no permissions for anyone else.
bool PrivateFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

// Lower case letters, digits, '.' and '-' of the signature; '_' for the rest.
std::string SocketName(const char* signature) {
  std::string name;
  for (const char* c = signature; *c != '\0'; c++) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    name += std::isalnum(ch) || ch == '.' || ch == '-' ? static_cast<char>(std::tolower(ch)) : '_';
  }
  return name;
}

// The desktop session the program shows on: one instance runs per display,
// so a start on a second X session opens there instead of on the first.
// The X display's screen number is left out (":0.1" is the session of
// ":0"); a display that is not X is named by its own variable.
std::string DisplayKey() {
  std::string display;
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && x[0] != '\0') {
    display = x;
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) display.resize(dot);
  } else if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && w[0] != '\0') {
    display = std::string("wayland-") + w;
  }
  std::string key;
  for (const char c : display)
    key += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  return key;
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

class FileLock {
 public:
  explicit FileLock(const std::string& path)
      : fFd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    while (fFd >= 0 && flock(fFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (fFd >= 0) close(fFd);  // also lets go of the lock
  }
  bool Held() const { return fFd >= 0; }

 private:
  int fFd;
};

}  // namespace

status_t launch_socket_path(const char* signature, std::string* path, std::string* why) {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && PrivateFolder(runtime)) {
    folder = runtime;
  } else {
    const char* temporary = std::getenv("TMPDIR");
    folder = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    folder += "/combrix-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = Reason(folder.c_str());
      return B_ERROR;
    }
    // Someone else may have made it first: use it only if it is ours alone.
    if (!PrivateFolder(folder)) {
      *why = folder + " is not a private folder of this user";
      return B_NOT_ALLOWED;
    }
  }
  const std::string display = DisplayKey();
  *path = folder + "/" + SocketName(signature) + (display.empty() ? "" : "@" + display);
  sockaddr_un address;
  if (!SocketAddress(*path, &address)) {
    *why = *path + ": the path is too long for a socket";
    return B_NAME_TOO_LONG;
  }
  return B_OK;
}

LaunchClaim claim_launch_socket(const std::string& path, std::string* why) {
  LaunchClaim claim;
  sockaddr_un address;
  if (!SocketAddress(path, &address)) {
    *why = path + ": the path is too long for a socket";
    return claim;
  }
  const sockaddr* any = reinterpret_cast<const sockaddr*>(&address);
  FileLock lock(path + ".lock");
  if (!lock.Held()) {
    *why = Reason((path + ".lock").c_str());
    return claim;
  }
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) {
    *why = Reason("socket");
    return claim;
  }
  if (connect(probe, any, sizeof(address)) == 0) {
    const bool ours = launch_peer_is_user(probe);
    close(probe);
    if (ours)
      claim.result = LaunchClaim::kRunningElsewhere;
    else
      *why = path + " is held by another user";
    return claim;
  }
  const int refused = errno;
  close(probe);
  struct stat info;
  if (refused == ECONNREFUSED && lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    unlink(path.c_str());  // left by a start that crashed
  } else if (refused != ENOENT) {
    errno = refused;
    *why = Reason(path.c_str());
    return claim;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, any, sizeof(address)) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 16) != 0 || lstat(path.c_str(), &info) != 0) {
    *why = Reason(path.c_str());
    if (fd >= 0) close(fd);
    return claim;
  }
  claim.result = LaunchClaim::kListening;
  claim.fd = fd;
  claim.node = info.st_ino;
  return claim;
}

void release_launch_socket(const std::string& path, const LaunchClaim& claim) {
  if (claim.fd < 0) return;
  // Under the lock: a start that has just replaced this socket keeps its own.
  FileLock lock(path + ".lock");
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && info.st_ino == claim.node) unlink(path.c_str());
  close(claim.fd);
}

bool launch_peer_is_user(int fd) {
  ucred peer;
  socklen_t size = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
         peer.uid == geteuid();
}

status_t send_launch_message(const std::string& path, const BMessage& message, std::string* why) {
  std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
  if (bytes.size() > kMaxLaunchMessageSize ||
      message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())) != B_OK) {
    *why = "the message is too large";
    return B_BAD_VALUE;
  }
  sockaddr_un address;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || !SocketAddress(path, &address) ||
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    *why = Reason(path.c_str());
    if (fd >= 0) close(fd);
    return B_ERROR;
  }
  status_t status = B_OK;
  if (!launch_peer_is_user(fd)) {
    *why = path + " is held by another user";
    status = B_NOT_ALLOWED;
  }
  for (size_t sent = 0; status == B_OK && sent < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = Reason("sending");
      status = B_ERROR;
      break;
    }
    sent += static_cast<size_t>(n);
  }
  if (status == B_OK) {
    // The end of the message; the running instance answers one byte.
    shutdown(fd, SHUT_WR);
    pollfd wait = {fd, POLLIN, 0};
    char answer = 0;
    if (poll(&wait, 1, kAnswerTimeoutMs) != 1 || recv(fd, &answer, 1, 0) != 1) {
      *why = "the running instance did not answer";
      status = B_TIMED_OUT;
    } else if (answer != 'y') {
      *why = "the running instance refused the message";
      status = B_NOT_ALLOWED;
    }
  }
  close(fd);
  return status;
}
