// Something that sends a model message to a target when invoked: the base
// of controls and menu items. It owns its message.
#pragma once

#include "app/Messenger.h"
#include "kernel/OS.h"

#include <memory>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
 public:
  BInvoker();
  BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
  BInvoker(BMessage* message, BMessenger target);
  virtual ~BInvoker();

  BInvoker(const BInvoker&) = delete;
  BInvoker& operator=(const BInvoker&) = delete;

  // Takes ownership of `message` (null removes the message) and deletes the
  // one it had.
  virtual status_t SetMessage(BMessage* message);
  BMessage* Message() const;
  uint32 Command() const;  // 0 without a message

  virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
  virtual status_t SetTarget(BMessenger messenger);
  bool IsTargetLocal() const;
  BHandler* Target(BLooper** looper = nullptr) const;
  BMessenger Messenger() const;

  virtual status_t SetHandlerForReply(BHandler* handler);
  BHandler* HandlerForReply() const;

  // Sends `message`, or the model message when it is null, to the target
  // with the reply handler and time-out set here. B_BAD_VALUE without any
  // message; the send's status otherwise.
  virtual status_t Invoke(BMessage* message = nullptr);

  status_t SetTimeout(bigtime_t timeout);
  bigtime_t Timeout() const;

 protected:
  // For an override of Invoke(): `copy` becomes `message` (or the model
  // message) with "when" and "source" set anew and `field` removed for the
  // caller to set; false when there is no message.
  bool StampedCopy(BMessage* message, const void* source, const char* field, BMessage* copy) const;

 private:
  std::unique_ptr<BMessage> fMessage;
  BMessenger fMessenger;
  BHandler* fReplyTo;
  bigtime_t fTimeout;
};
