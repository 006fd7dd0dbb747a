// The queue of a looper (and of a synchronous sender waiting for its reply):
// a bounded FIFO of owned messages. Writers wait while it is full, the
// reader while it is empty, each up to a time-out.
#pragma once

#include "support/SupportDefs.h"

#include <condition_variable>
#include <deque>
#include <mutex>

class BMessage;

class MessagePort {
 public:
  explicit MessagePort(int32 capacity);
  ~MessagePort();  // deletes what is still queued

  MessagePort(const MessagePort&) = delete;
  MessagePort& operator=(const MessagePort&) = delete;

  // Takes the message on B_OK. A relative time-out: 0 gives B_WOULD_BLOCK
  // on a full port, a wait that runs out B_TIMED_OUT; B_BAD_PORT_ID once
  // the port is closed (also for writers waiting when it closes).
  status_t Write(BMessage* message, bigtime_t timeout);
  // B_OK with the oldest message; B_WOULD_BLOCK / B_TIMED_OUT as above;
  // B_INTERRUPTED once a quit was requested; B_BAD_PORT_ID once closed.
  status_t Read(BMessage** message, bigtime_t timeout);

  // Makes the reader return at once, whatever is queued.
  void RequestQuit();
  // Refuses every later write, wakes all waiters and hands back the queue.
  std::deque<BMessage*> Close();

  int32 Capacity() const { return fCapacity; }
  int32 CountMessages() const;

 private:
  // Waits on `condition` until `ready` holds or the time-out passes.
  template <typename Ready>
  status_t Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                bigtime_t timeout, Ready ready);

  const int32 fCapacity;
  mutable std::mutex fMutex;
  std::condition_variable fReadable;
  std::condition_variable fWritable;
  std::deque<BMessage*> fQueue;
  bool fClosed;
  bool fQuit;
};
