/*
 * Passes message pointers between threads through a bounded queue. Writers wait for room and
 * readers for a message, while fMutex guards the queue and both flags. The port owns a message
 * from a successful Write() until Read() or Close() hands it out; after a failed Write() it is
 * still the caller's.
 */
#include "app/private/MessagePort.h"

#include "app/Message.h"
#include "kernel/OS.h"

#include <chrono>

// With a capacity below 1, no Write() could ever find room.
MessagePort::MessagePort(int32 capacity)
    : fCapacity(capacity > 0 ? capacity : 1), fClosed(false), fQuit(false) {}

MessagePort::~MessagePort() {
  for (BMessage* message : Close())
    delete message;
}

template <typename Ready>
status_t MessagePort::Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                           bigtime_t timeout, Ready ready) {
  if (ready()) return B_OK;
  if (timeout <= 0) return B_WOULD_BLOCK;
  // Beyond about a century a time-out is as good as infinite, and the
  // deadline arithmetic must not overflow.
  constexpr bigtime_t kForever = 3153600000000000LL;
  if (timeout >= kForever) {
    condition.wait(lock, ready);
    return B_OK;
  }
  // A fixed deadline, so wake-ups that find nothing ready don't lengthen the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
  return condition.wait_until(lock, deadline, ready) ? B_OK : B_TIMED_OUT;
}

status_t MessagePort::Write(BMessage* message, bigtime_t timeout) {
  if (message == nullptr) return B_BAD_VALUE;
  std::unique_lock<std::mutex> lock(fMutex);
  status_t status = Wait(lock, fWritable, timeout, [this] {
    return fClosed || static_cast<int32>(fQueue.size()) < fCapacity;
  });
  // Tested before the status, since closing also satisfies the wait.
  if (fClosed) return B_BAD_PORT_ID;
  if (status != B_OK) return status;
  fQueue.push_back(message);
  fReadable.notify_one();
  return B_OK;
}

status_t MessagePort::Read(BMessage** message, bigtime_t timeout) {
  std::unique_lock<std::mutex> lock(fMutex);
  status_t status =
      Wait(lock, fReadable, timeout, [this] { return fClosed || fQuit || !fQueue.empty(); });
  if (fClosed) return B_BAD_PORT_ID;
  // Quitting goes ahead of queued messages, which stay in the queue for Close().
  if (fQuit) return B_INTERRUPTED;
  if (status != B_OK) return status;
  *message = fQueue.front();
  fQueue.pop_front();
  fWritable.notify_one();
  return B_OK;
}

void MessagePort::RequestQuit() {
  std::lock_guard<std::mutex> lock(fMutex);
  fQuit = true;
  fReadable.notify_all();
}

std::deque<BMessage*> MessagePort::Close() {
  std::deque<BMessage*> queued;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fClosed = true;
    // Waiters woken below see fClosed; a second Close() returns an empty queue.
    queued.swap(fQueue);
  }
  fReadable.notify_all();
  fWritable.notify_all();
  return queued;
}

int32 MessagePort::CountMessages() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return static_cast<int32>(fQueue.size());
}
