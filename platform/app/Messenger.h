// A handle on a message target: a looper and one of its handlers, or the
// looper's preferred handler. It holds tokens, not pointers, so it stays safe
// to use after its target is gone: IsValid() turns false and sending fails
// with B_BAD_PORT_ID.
#pragma once

#include "kernel/OS.h"
#include "support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

class BMessenger {
 public:
  BMessenger();
  // `handler` given: that handler in its looper (`looper`, when given, must
  // be that looper: B_MISMATCHED_VALUES otherwise). Only `looper` given: the
  // looper's preferred handler at the time each message is handled. A handler
  // not added to any looper gives B_BAD_HANDLER; neither gives B_BAD_VALUE.
  explicit BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
                      status_t* result = nullptr);
  BMessenger(const BMessenger& other) = default;
  BMessenger& operator=(const BMessenger& other) = default;
  ~BMessenger() = default;

  status_t SetTo(const BHandler* handler, const BLooper* looper = nullptr);

  bool IsValid() const;        // the looper exists and so does the handler named
  bool IsTargetLocal() const;  // every valid target is in this process
  // The handler (null for the preferred handler) and, through `looper`, its
  // looper. Plain pointers: only meaningful while the target lives.
  BHandler* Target(BLooper** looper) const;
  bool LockTarget() const;
  status_t LockTargetWithTimeout(bigtime_t timeout) const;

  // Asynchronous sends: a copy of the message is queued in the target's port.
  // A full port makes the sender wait up to `timeout` (B_WOULD_BLOCK with 0,
  // B_TIMED_OUT after a wait). Answers go to `replyTo`, or to be_app when
  // none is named.
  status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
  status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
                       bigtime_t timeout = B_INFINITE_TIMEOUT) const;
  status_t SendMessage(BMessage* message, BMessenger replyTo,
                       bigtime_t timeout = B_INFINITE_TIMEOUT) const;

  // Synchronous sends: wait for the answer and store it in `reply`. When the
  // target drops the message unanswered (also when it quits meanwhile),
  // `reply` becomes B_NO_REPLY and the result is B_OK; when `replyTimeout`
  // passes first, `reply` becomes B_NO_REPLY and the result is B_TIMED_OUT.
  // Sending to the calling thread's own looper gives B_MESSAGE_TO_SELF.
  status_t SendMessage(uint32 command, BMessage* reply) const;
  status_t SendMessage(BMessage* message, BMessage* reply,
                       bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
                       bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

  bool operator==(const BMessenger& other) const;
  bool operator!=(const BMessenger& other) const { return !(*this == other); }
  bool operator<(const BMessenger& other) const;

 private:
  friend class BMessage;
  friend class BLooper;

  BMessenger(int32 portToken, int32 handlerToken);
  // Queues a copy of `message`. With `answered` the copy is a reply to it.
  status_t Deliver(const BMessage* message, const BMessenger& replyTo, bool replyRequested,
                   bool waiting, bigtime_t timeout, const BMessage* answered) const;

  int32 fPortToken;
  int32 fHandlerToken;
};
