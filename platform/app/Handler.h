// An object that handles messages within a looper. Handlers of one looper
// form chains: what a handler does not handle it passes to its next handler.
#pragma once

#include "support/SupportDefs.h"

#include <atomic>
#include <string>

class BLooper;
class BMessage;

class BHandler {
 public:
  explicit BHandler(const char* name = nullptr);
  // A handler still in a looper removes itself first (taking the looper's lock).
  virtual ~BHandler();

  BHandler(const BHandler&) = delete;
  BHandler& operator=(const BHandler&) = delete;

  // Passes the message to the next handler. At the end of the chain a message
  // whose sender asked for an answer is answered B_MESSAGE_NOT_UNDERSTOOD.
  virtual void MessageReceived(BMessage* message);

  BLooper* Looper() const;  // null while the handler is in no looper

  void SetName(const char* name);
  const char* Name() const;  // null when it has none

  // The next handler must be in the same looper (or null); a link that would
  // close a loop is refused. BLooper::AddHandler sets it to the looper.
  virtual void SetNextHandler(BHandler* handler);
  BHandler* NextHandler() const;

  // Lock the handler's looper. They fail cleanly (false, B_BAD_VALUE) when
  // the handler is in no looper, or the looper is gone or goes while they
  // wait; B_TIMED_OUT when the time-out passes first.
  bool LockLooper();
  status_t LockLooperWithTimeout(bigtime_t timeout);
  void UnlockLooper();

 private:
  friend class BLooper;
  friend class BMessenger;

  int32 fToken;
  std::string fName;
  bool fHasName;
  std::atomic<BLooper*> fLooper;
  BHandler* fNextHandler;
};
