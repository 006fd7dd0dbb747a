// The running instance's end of the launch socket: a thread that accepts
// the later starts of the same user, one at a time, reads each one's small
// message with a deadline, and posts what it validates to the application:
// a B_REFS_RECEIVED per ref, or B_SILENT_RELAUNCH. Anything else is refused
// and leaves the application untouched.
#pragma once

#include "app/Messenger.h"
#include "app/private/LaunchSocket.h"

#include <string>
#include <thread>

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
  void Listen();
  void Serve(int connection);
  bool Post(BMessage* message);  // false when stopped or the target is gone

  std::string fPath;
  LaunchClaim fClaim;
  BMessenger fTarget;
  int fWake;  // an eventfd: written once to stop the thread
  std::thread fThread;
};
