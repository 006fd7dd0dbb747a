// The per-user Unix socket through which the later starts of a
// single-launch application reach the running one. It lives in
// $XDG_RUNTIME_DIR or, without a usable one, in a folder of the user's own
// under $TMPDIR (else /tmp), made mode 0700 and checked before every use.
// The socket is named after the signature and the display (one instance
// runs per desktop session), mode 0600; a lock file beside it
// serialises claims, so two starts at once never both listen, and a socket
// left by a crash (nobody accepts) is replaced.
#pragma once

#include "support/SupportDefs.h"

#include <sys/types.h>
#include <string>

class BMessage;

// The socket's path for `signature`, with its folder made and checked.
// Falling back from $XDG_RUNTIME_DIR is usual (a login without a session
// manager) and goes unremarked.
status_t launch_socket_path(const char* signature, std::string* path, std::string* why);

struct LaunchClaim {
  enum Result { kListening, kRunningElsewhere, kUnavailable };
  Result result = kUnavailable;
  int fd = -1;     // the listening socket when kListening
  ino_t node = 0;  // its file, so that only this socket's file is removed
};

// Listens at `path` unless an instance of the same user answers there.
LaunchClaim claim_launch_socket(const std::string& path, std::string* why);
// Removes the socket file (if it is still this claim's) and closes it.
void release_launch_socket(const std::string& path, const LaunchClaim& claim);

// True when the process at the other end of `fd` runs as this user.
bool launch_peer_is_user(int fd);

// Hands `message` to the instance listening at `path` and waits for its
// answer: B_OK when it took the message.
status_t send_launch_message(const std::string& path, const BMessage& message, std::string* why);
