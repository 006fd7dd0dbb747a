// The running instance's end of the launch socket: a thread that accepts
// the later starts of the same user, reads their small messages side by
// side, each with a deadline, and posts what it validates to the application:
// a B_REFS_RECEIVED per ref, or B_SILENT_RELAUNCH. Anything else is refused
// and leaves the application untouched.
#pragma once

#include "app/Messenger.h"
#include "app/private/LaunchSocket.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class BMessage;

class LaunchListener {
 public:
  // Starts listening on a claimed socket; messages go to `target`.
  LaunchListener(const std::string& path, const LaunchClaim& claim, BMessenger target);
  // Stops and joins the thread, then removes the socket.
  ~LaunchListener();

  LaunchListener(const LaunchListener&) = delete;
  LaunchListener& operator=(const LaunchListener&) = delete;

 private:
  struct Connection {
    int fd;
    std::vector<char> bytes;
    std::chrono::steady_clock::time_point deadline;
  };

  void Listen();
  bool Read(Connection* connection);
  void Answer(const Connection& connection);
  bool Post(BMessage* message);  // false when stopped or the target is gone

  std::string fPath;
  LaunchClaim fClaim;
  BMessenger fTarget;
  int fWake;             // an eventfd: written once to stop the thread
  bool fRunning = true;  // the listening thread's own: false once a stop was seen
  std::thread fThread;
};
