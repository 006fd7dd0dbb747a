/*
 * Ties a handler to its looper, passes messages along the chain and locks whichever looper the
 * handler is in at that moment. A message follows the fNextHandler links until an override keeps
 * it, and the default MessageReceived() at the last link settles what the sender hears. BLooper
 * changes fLooper with its own lock held, while other threads may read it without that lock, so
 * the locking code reads it again once the lock is won.
 */
#include "app/Handler.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "app/private/AppRegistry.h"

#include <cstdio>

BHandler::BHandler(const char* name)
    : fToken(AppRegistry::Default().AddHandler(this)),
      fName(name != nullptr ? name : ""),
      fHasName(name != nullptr),
      fLooper(nullptr),
      fNextHandler(nullptr) {}

BHandler::~BHandler() {
  BLooper* looper = fLooper.load();
  if (looper != nullptr && looper != this && LockLooper()) {
    // The handler may have changed loopers while LockLooper() waited, so the pointer from before
    // the wait may not be the looper now locked.
    looper = fLooper.load();
    looper->RemoveHandler(this);
    looper->Unlock();
  }
  AppRegistry::Default().RemoveHandler(fToken);
}

void BHandler::MessageReceived(BMessage* message) {
  if (message == nullptr) return;
  if (fNextHandler != nullptr) {
    fNextHandler->MessageReceived(message);
    return;
  }
  // An unanswered B_MESSAGE_NOT_UNDERSTOOD gets no such reply itself, or two handlers could bounce
  // it between them for ever. A waiting sender that already has its reply gets no second one.
  if ((message->fReplyRequested || message->IsSourceWaiting()) &&
      message->what != B_MESSAGE_NOT_UNDERSTOOD && !(message->fSourceWaiting && message->fReplied))
    message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}

BLooper* BHandler::Looper() const { return fLooper.load(); }

void BHandler::SetName(const char* name) {
  fHasName = name != nullptr;
  fName = name != nullptr ? name : "";
}

const char* BHandler::Name() const { return fHasName ? fName.c_str() : nullptr; }

void BHandler::SetNextHandler(BHandler* handler) {
  if (handler != nullptr) {
    BLooper* looper = fLooper.load();
    if (handler == this || looper == nullptr || handler->fLooper.load() != looper) {
      report_misuse("BHandler::SetNextHandler: \"%s\" is not a handler of the looper of \"%s\"",
                    handler->Name() != nullptr ? handler->Name() : "",
                    Name() != nullptr ? Name() : "");
      return;
    }
    // With A linked to B, B.SetNextHandler(A) starts at A, reaches B, which is this handler, and
    // is refused.
    for (BHandler* h = handler; h != nullptr; h = h->fNextHandler) {
      if (h == this) {
        report_misuse("BHandler::SetNextHandler: \"%s\" after \"%s\" would close a loop",
                      handler->Name() != nullptr ? handler->Name() : "",
                      Name() != nullptr ? Name() : "");
        return;
      }
    }
  }
  fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const { return fNextHandler; }

bool BHandler::LockLooper() { return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

// The looper is a moving target: which one is locked is known only at run time.
status_t BHandler::LockLooperWithTimeout(bigtime_t timeout) NO_THREAD_SAFETY_ANALYSIS {
  for (;;) {
    BLooper* looper = fLooper.load();
    if (looper == nullptr) return B_BAD_VALUE;
    // Lock() checks with the registry that the looper still lives before it
    // touches anything, so a looper that went meanwhile just fails.
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK) return status;
    // Leaving a looper takes that looper's lock, so a match seen here holds until the caller
    // unlocks.
    if (fLooper.load() == looper) return B_OK;
    // Moved to another looper while we waited.
    looper->Unlock();
  }
}

void BHandler::UnlockLooper() NO_THREAD_SAFETY_ANALYSIS {
  BLooper* looper = fLooper.load();
  if (looper != nullptr) looper->Unlock();
}
