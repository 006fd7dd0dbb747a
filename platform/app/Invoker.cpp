/*
 * Keeps a model message, a target, a reply handler and a time-out, and joins them into one send
 * when invoked. The setters only store their values, so they can be called in any order before
 * Invoke(). An override of Invoke() can fill its own message with StampedCopy() and hand that to
 * the base method, which leaves the model as it was for the next time.
 */
#include "app/Invoker.h"

#include "app/Handler.h"
#include "app/Looper.h"
#include "app/Message.h"

BInvoker::BInvoker() : fReplyTo(nullptr), fTimeout(B_INFINITE_TIMEOUT) {}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper) : BInvoker() {
  fMessage.reset(message);
  fMessenger = BMessenger(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : BInvoker() {
  fMessage.reset(message);
  fMessenger = target;
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message) {
  // Resetting to the pointer already held would delete the message and keep a dangling pointer to
  // it.
  if (message != fMessage.get()) fMessage.reset(message);
  return B_OK;
}

BMessage* BInvoker::Message() const { return fMessage.get(); }

uint32 BInvoker::Command() const { return fMessage != nullptr ? fMessage->what : 0; }

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper) {
  status_t status = B_OK;
  // The messenger is replaced even when the status reports an error, so the former target is not
  // kept.
  fMessenger = BMessenger(handler, looper, &status);
  return status;
}

status_t BInvoker::SetTarget(BMessenger messenger) {
  fMessenger = messenger;
  return B_OK;
}

bool BInvoker::IsTargetLocal() const { return fMessenger.IsTargetLocal(); }

BHandler* BInvoker::Target(BLooper** looper) const { return fMessenger.Target(looper); }

BMessenger BInvoker::Messenger() const { return fMessenger; }

status_t BInvoker::SetHandlerForReply(BHandler* handler) {
  // Only the pointer is kept, so the handler must still exist when Invoke() uses it.
  fReplyTo = handler;
  return B_OK;
}

BHandler* BInvoker::HandlerForReply() const { return fReplyTo; }

status_t BInvoker::Invoke(BMessage* message) {
  if (message == nullptr) message = fMessage.get();
  if (message == nullptr) return B_BAD_VALUE;
  return fMessenger.SendMessage(message, fReplyTo, fTimeout);
}

bool BInvoker::StampedCopy(BMessage* message, const void* source, const char* field,
                           BMessage* copy) const {
  const BMessage* model = message != nullptr ? message : fMessage.get();
  if (model == nullptr) return false;
  *copy = *model;
  // Adding to a name that exists appends a second item, so a model with an old "when" would still
  // give the old time first.
  copy->RemoveName("when");
  copy->RemoveName("source");
  copy->RemoveName(field);
  copy->AddInt64("when", system_time());
  copy->AddPointer("source", source);
  return true;
}

status_t BInvoker::SetTimeout(bigtime_t timeout) {
  fTimeout = timeout;
  return B_OK;
}

bigtime_t BInvoker::Timeout() const { return fTimeout; }
