/*
 * Addresses a looper's port, and optionally one handler, by a pair of tokens. They are resolved
 * through AppRegistry at each use, so a messenger can outlive its target and then simply stops
 * being valid. The sends meet in Deliver(), which queues a copy marked with its target and return
 * address. A send that waits for an answer sets up a temporary port and reads the reply from it.
 */
#include "app/Messenger.h"

#include "app/Handler.h"
#include "app/Looper.h"
#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "app/private/MessagePort.h"
#include "support/Locker.h"

#include <memory>

BMessenger::BMessenger() : fPortToken(0), fHandlerToken(kNoHandlerToken) {}

BMessenger::BMessenger(int32 portToken, int32 handlerToken)
    : fPortToken(portToken), fHandlerToken(handlerToken) {}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger() {
  status_t status = SetTo(handler, looper);
  if (result != nullptr) *result = status;
}

status_t BMessenger::SetTo(const BHandler* handler, const BLooper* looper) {
  // Cleared first, so a failed SetTo() leaves an invalid messenger and not the old target.
  fPortToken = 0;
  fHandlerToken = kNoHandlerToken;
  AppRegistry& registry = AppRegistry::Default();
  if (handler != nullptr) {
    BLooper* owner = handler->Looper();
    if (owner == nullptr) return B_BAD_HANDLER;
    // A looper given along with a handler serves as a cross-check: it must be the one the handler
    // belongs to.
    if (looper != nullptr && looper != owner) return B_MISMATCHED_VALUES;
    int32 port = registry.PortTokenFor(owner);
    if (port == 0) return B_BAD_HANDLER;
    fPortToken = port;
    fHandlerToken = handler->fToken;
    return B_OK;
  }
  if (looper == nullptr) return B_BAD_VALUE;
  int32 port = registry.PortTokenFor(looper);
  if (port == 0) return B_BAD_VALUE;
  fPortToken = port;
  // A looper on its own stands for its preferred handler, whichever that is when the message is
  // handled.
  fHandlerToken = kPreferredHandlerToken;
  return B_OK;
}

bool BMessenger::IsValid() const {
  return fPortToken != 0 && AppRegistry::Default().IsValid(fPortToken, fHandlerToken);
}

bool BMessenger::IsTargetLocal() const { return IsValid(); }

BHandler* BMessenger::Target(BLooper** looper) const {
  AppRegistry& registry = AppRegistry::Default();
  AppRegistry::Target target;
  if (fPortToken == 0 || !registry.FindTarget(fPortToken, fHandlerToken, &target)) {
    if (looper != nullptr) *looper = nullptr;
    return nullptr;
  }
  if (looper != nullptr) *looper = target.looper;
  // A null result with a looper set is not a failure: the messenger names the looper, but no
  // particular handler.
  if (fHandlerToken == kPreferredHandlerToken || fHandlerToken == kNoHandlerToken) return nullptr;
  return registry.HandlerFor(fHandlerToken);
}

bool BMessenger::LockTarget() const { return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const NO_THREAD_SAFETY_ANALYSIS {
  BLooper* looper = nullptr;
  Target(&looper);
  if (looper == nullptr) return B_BAD_VALUE;
  // On B_OK the looper stays locked and the caller must unlock it; on every other result it is not
  // left locked by this call.
  status_t status = looper->LockWithTimeout(timeout);
  if (status != B_OK) return status;
  // The target may have moved or gone while we waited.
  if (!IsValid()) {
    looper->Unlock();
    return B_BAD_VALUE;
  }
  return B_OK;
}

status_t BMessenger::Deliver(const BMessage* message, const BMessenger& replyTo,
                             bool replyRequested, bool waiting, bigtime_t timeout,
                             const BMessage* answered) const {
  if (message == nullptr) return B_BAD_VALUE;
  AppRegistry& registry = AppRegistry::Default();
  AppRegistry::Target target;
  if (fPortToken == 0) return B_BAD_PORT_ID;
  if (!registry.FindTarget(fPortToken, fHandlerToken, &target)) {
    // A second lookup without the handler tells a missing handler from a missing port.
    bool portLives = registry.FindTarget(fPortToken, kNoHandlerToken, &target);
    return portLives ? status_t(B_BAD_HANDLER) : status_t(B_BAD_PORT_ID);
  }
  // Only the looper thread drains its port: waiting there for room would
  // never end.
  bool toSelf = target.thread >= 0 && target.thread == find_thread(nullptr);
  // A finite time-out is kept, since it ends by itself. With 0, a full port gives B_WOULD_BLOCK at
  // once.
  if (toSelf && timeout == B_INFINITE_TIMEOUT) timeout = 0;

  // The caller keeps its own message; only the copy goes into the port.
  BMessage* copy = message->CopyForDelivery();
  copy->fTargetToken = fHandlerToken;
  copy->fDelivered = true;
  // An explicit return address wins. Without one, a dropped message keeps the address it has, and
  // any other gets the application's, with no reply requested.
  if (replyTo.fPortToken != 0) {
    copy->fReplyTo = replyTo;
    copy->fReplyRequested = replyRequested;
  } else if (!copy->fDropped) {
    int32 app = registry.ApplicationPort();
    copy->fReplyTo = app != 0 ? BMessenger(app, kPreferredHandlerToken) : BMessenger();
    copy->fReplyRequested = false;
  }
  if (waiting) {
    copy->fSourceWaiting = true;
    copy->fReplyRequested = true;
  }
  if (answered != nullptr) {
    copy->fIsReply = true;
    // A copy, because the answered message may be deleted before the reply is looked at.
    copy->fPrevious = std::make_unique<BMessage>(*answered);
  }
  // On success the port owns the copy, and the reading thread may already have deleted it, so it
  // must not be touched again.
  status_t status = target.port->Write(copy, timeout);
  if (status != B_OK) {
    // The discarded copy must not speak for a waiting source when it is deleted.
    copy->fSourceWaiting = false;
    delete copy;
  }
  return status;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const {
  BMessage message(command);
  return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const {
  BMessenger reply;
  // If this fails, the messenger stays empty and Deliver() falls back to its default return
  // address.
  if (replyTo != nullptr) reply.SetTo(replyTo);
  return Deliver(message, reply, reply.fPortToken != 0, false, timeout, nullptr);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const {
  return Deliver(message, replyTo, replyTo.fPortToken != 0, false, timeout, nullptr);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const {
  BMessage message(command);
  return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const {
  if (message == nullptr || reply == nullptr) return B_BAD_VALUE;
  AppRegistry& registry = AppRegistry::Default();
  AppRegistry::Target target;
  // A looper waiting here for its own answer could never get round to handling the message.
  if (fPortToken != 0 && registry.FindTarget(fPortToken, fHandlerToken, &target) &&
      target.thread >= 0 && target.thread == find_thread(nullptr))
    return B_MESSAGE_TO_SELF;

  // A private port for the answer, known to the registry only for the
  // duration of the wait, so that a late answer finds nobody and is dropped.
  auto replyPort = std::make_shared<MessagePort>(4);
  int32 replyToken = registry.AddPort(replyPort, nullptr, nullptr);
  status_t status = Deliver(message, BMessenger(replyToken, kNoHandlerToken), true, true,
                            deliveryTimeout, nullptr);
  bool delivered = status == B_OK;
  BMessage* answer = nullptr;
  if (delivered) status = replyPort->Read(&answer, replyTimeout);
  // Removed before closing, so no new sender finds the port while it is drained. One that already
  // holds it gets B_BAD_PORT_ID from Write() once it is closed.
  registry.RemovePort(replyToken);
  for (BMessage* late : replyPort->Close())
    delete late;

  if (answer != nullptr) {
    reply->AdoptFrom(*answer);
    delete answer;
    return B_OK;
  }
  // Delivered but unanswered: the reply is emptied and set to B_NO_REPLY. If the delivery itself
  // failed, the caller's reply is left alone.
  if (delivered) {
    reply->ResetDeliveryState();
    reply->MakeEmpty();
    reply->what = B_NO_REPLY;
    // Read() gives this for a reply time-out of 0; callers see one code for an answer that didn't
    // come in time.
    if (status == B_WOULD_BLOCK) status = B_TIMED_OUT;
  }
  return status;
}

bool BMessenger::operator==(const BMessenger& other) const {
  return fPortToken == other.fPortToken && fHandlerToken == other.fHandlerToken;
}

bool BMessenger::operator<(const BMessenger& other) const {
  // Orders by port, then by handler: (3, 9) comes before (4, 1). This agrees with ==, so
  // messengers can serve as keys in sorted containers.
  if (fPortToken != other.fPortToken) return fPortToken < other.fPortToken;
  return fHandlerToken < other.fHandlerToken;
}
