#include "app/Looper.h"

#include "app/Message.h"
#include "app/Messenger.h"
#include "app/private/AppRegistry.h"
#include "app/private/MessagePort.h"
#include "support/Locker.h"

#include <algorithm>
#include <cinttypes>

namespace {

const char* HandlerName(const BHandler* handler) {
  return handler->Name() != nullptr ? handler->Name() : "";
}

}  // namespace

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name),
      fLock(std::make_shared<BLocker>(name != nullptr ? name : "looper")),
      fPort(std::make_shared<MessagePort>(portCapacity > 0 ? portCapacity
                                                           : B_LOOPER_PORT_DEFAULT_CAPACITY)),
      fPortToken(0),
      fPriority(priority),
      fPreferred(nullptr),
      fCurrentMessage(nullptr),
      fThread(-1),
      fRunCalled(false),
      fTerminating(false),
      fDestroying(false) {
  // The constructing thread holds the lock until Run().
  fLock->Lock();
  fLooper.store(this);
  fHandlers.push_back(this);
  fPortToken = AppRegistry::Default().AddPort(fPort, this, fLock);
}

BLooper::~BLooper() {
  fDestroying = true;
  fLock->Lock();
  // From here on messengers to the looper are invalid, Lock() and
  // LockLooper() fail, and blocked senders wake up with an error.
  AppRegistry::Default().RemovePort(fPortToken);
  fLock->Close();
  for (BMessage* message : fPort->Close())
    delete message;
  delete fCurrentMessage;
  fCurrentMessage = nullptr;

  for (BHandler* handler : fHandlers) {
    if (handler == this) continue;
    handler->fLooper.store(nullptr);
    handler->fNextHandler = nullptr;
  }
  fHandlers.clear();
  fPreferred = nullptr;
  fLooper.store(nullptr);
  while (fLock->IsLocked())
    fLock->Unlock();
}

// ---- posting ---------------------------------------------------------------------

status_t BLooper::PostMessage(uint32 command) {
  BMessage message(command);
  return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message) {
  if (message == nullptr) return B_BAD_VALUE;
  BMessenger target(fPortToken, fToken);
  return target.Deliver(message, BMessenger(), false, false, B_INFINITE_TIMEOUT, nullptr);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo) {
  BMessage message(command);
  return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo) {
  if (message == nullptr) return B_BAD_VALUE;
  if (handler != nullptr && handler->Looper() != this) return B_MISMATCHED_VALUES;
  BMessenger target(fPortToken, handler != nullptr ? handler->fToken : kPreferredHandlerToken);
  BMessenger reply;
  if (replyTo != nullptr) reply.SetTo(replyTo);
  return target.Deliver(message, reply, reply.fPortToken != 0, false, B_INFINITE_TIMEOUT, nullptr);
}

// ---- dispatching -------------------------------------------------------------------

void BLooper::DispatchMessage(BMessage* message, BHandler* handler) {
  if (message == nullptr || handler == nullptr) return;
  if (message->what == B_QUIT_REQUESTED && handler == this) {
    bool quit = QuitRequested();
    if (message->IsSourceWaiting()) {
      BMessage reply(B_REPLY);
      reply.AddBool("result", quit);
      message->SendReply(&reply);
    }
    if (quit) Quit();
    return;
  }
  handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message) { BHandler::MessageReceived(message); }

// Both are called by handlers within a dispatch, under the loop's lock,
// which clang cannot follow into them.
BMessage* BLooper::CurrentMessage() const NO_THREAD_SAFETY_ANALYSIS {
  AssertLocked();
  return fCurrentMessage;
}

BMessage* BLooper::DetachCurrentMessage() NO_THREAD_SAFETY_ANALYSIS {
  AssertLocked();
  BMessage* message = fCurrentMessage;
  fCurrentMessage = nullptr;
  return message;
}

BHandler* BLooper::ResolveTarget(const BMessage* message) {
  if (message->fTargetToken == kPreferredHandlerToken)
    return fPreferred != nullptr ? fPreferred : this;
  // A handler removed after the message was sent gets nothing. One that is
  // still here stays for the dispatch: leaving needs the lock we hold.
  return AppRegistry::Default().HandlerIn(message->fTargetToken, this);
}

void BLooper::RunLoop() {
  while (!fTerminating) {
    BMessage* message = nullptr;
    if (fPort->Read(&message, B_INFINITE_TIMEOUT) != B_OK) break;
    if (!DispatchOne(message, nullptr)) break;
  }
}

bool BLooper::DispatchOne(BMessage* message, BHandler* target) {
  if (!Lock()) {
    delete message;
    return false;
  }
  if (fTerminating) {
    Unlock();
    delete message;
    return false;
  }
  fCurrentMessage = message;
  BHandler* handler = target != nullptr ? target : ResolveTarget(message);
  if (handler != nullptr) DispatchMessage(message, handler);
  BMessage* done = fCurrentMessage;
  fCurrentMessage = nullptr;
  Unlock();
  delete done;
  return true;
}

status_t BLooper::LooperThread(void* data) {
  BLooper* looper = static_cast<BLooper*>(data);
  looper->RunLoop();
  looper->fLock->Lock();
  delete looper;
  return B_OK;
}

// ---- handlers --------------------------------------------------------------------

void BLooper::AddHandler(BHandler* handler) {
  if (handler == nullptr) return;
  if (!IsLocked()) {
    report_misuse("BLooper::AddHandler: the looper \"%s\" must be locked", LockName());
    return;
  }
  AssertLocked();
  BLooper* owner = handler->Looper();
  if (owner == this) return;
  if (owner != nullptr) {
    report_misuse("BLooper::AddHandler: the handler \"%s\" belongs to the looper \"%s\"",
                  HandlerName(handler), owner->LockName());
    return;
  }
  handler->fLooper.store(this);
  handler->fNextHandler = this;
  fHandlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler) {
  if (handler == nullptr || handler == this || handler->Looper() != this) return false;
  if (!IsLocked()) {
    report_misuse("BLooper::RemoveHandler: the looper \"%s\" must be locked", LockName());
    return false;
  }
  AssertLocked();
  fHandlers.erase(std::remove(fHandlers.begin(), fHandlers.end(), handler), fHandlers.end());
  if (fPreferred == handler) fPreferred = nullptr;
  for (BHandler* other : fHandlers) {
    if (other->fNextHandler == handler) other->fNextHandler = handler->fNextHandler;
  }
  handler->fLooper.store(nullptr);
  handler->fNextHandler = nullptr;
  return true;
}

int32 BLooper::CountHandlers() const {
  AssertLocked();
  return static_cast<int32>(fHandlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const {
  AssertLocked();
  if (index < 0 || index >= CountHandlers()) return nullptr;
  return fHandlers[static_cast<size_t>(index)];
}

int32 BLooper::IndexOf(BHandler* handler) const {
  AssertLocked();
  auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
  return it == fHandlers.end() ? -1 : static_cast<int32>(it - fHandlers.begin());
}

BHandler* BLooper::PreferredHandler() const {
  AssertLocked();
  return fPreferred;
}

// Like AddHandler, for a caller that holds the lock; often a constructor,
// whose hold clang cannot see, so the rule is not checked here.
void BLooper::SetPreferredHandler(BHandler* handler) NO_THREAD_SAFETY_ANALYSIS {
  AssertLocked();
  fPreferred = handler != nullptr && handler->Looper() == this ? handler : nullptr;
}

// ---- running and quitting ------------------------------------------------------------

// A hold taken before Run() is handed over to the new thread.
thread_id BLooper::Run() NO_THREAD_SAFETY_ANALYSIS {
  if (fRunCalled.exchange(true)) return B_ALREADY_RUNNING;
  const char* name = Name() != nullptr ? Name() : "looper";
  thread_id thread = spawn_thread(LooperThread, name, fPriority, this);
  if (thread < 0) {
    fRunCalled = false;
    return thread;
  }
  fThread = thread;
  if (IsLocked()) Unlock();
  resume_thread(thread);
  return thread;
}

// Quit() is entered with the looper locked and, from another thread, gives
// up every hold before it waits.
void BLooper::Quit() NO_THREAD_SAFETY_ANALYSIS {
  if (!IsLocked()) {
    report_misuse("BLooper::Quit: the looper \"%s\" must be locked by the calling thread",
                  LockName());
    return;
  }
  if (!fRunCalled) {
    delete this;
    return;
  }
  thread_id thread = fThread;
  fTerminating = true;
  if (find_thread(nullptr) == thread) return;  // the loop ends after the current message
  // The looper thread needs the lock to tear the looper down, so this
  // thread gives up all its holds; after the last one `this` may be gone at
  // any moment, and only the local copy keeps the lock object alive.
  std::shared_ptr<BLocker> lock = fLock;
  fPort->RequestQuit();
  while (lock->CountLocks() > 1)
    lock->Unlock();
  Unlock();
  status_t exitValue = B_OK;
  wait_for_thread(thread, &exitValue);
}

bool BLooper::QuitRequested() { return true; }

// ---- locking -----------------------------------------------------------------------

bool BLooper::Lock() NO_THREAD_SAFETY_ANALYSIS {
  return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) NO_THREAD_SAFETY_ANALYSIS {
  // Nothing of `this` is read before the registry confirms that it lives.
  std::shared_ptr<BLocker> lock = AppRegistry::Default().LockFor(this);
  if (lock == nullptr) return B_BAD_VALUE;
  status_t status = timeout == B_INFINITE_TIMEOUT ? (lock->Lock() ? B_OK : B_BAD_VALUE)
                                                  : lock->LockWithTimeout(timeout);
  if (status == B_OK && lock->IsClosed()) {
    lock->Unlock();
    return B_BAD_VALUE;
  }
  if (status != B_OK && status != B_TIMED_OUT && status != B_WOULD_BLOCK) return B_BAD_VALUE;
  return status;
}

bool BLooper::AllowsUnlockHook() const { return !fDestroying; }

void BLooper::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  if (!fLock->IsLocked()) return;
  if (fLock->CountLocks() == 1 && AllowsUnlockHook()) WillUnlock();
  fLock->Unlock();
}

bool BLooper::IsLocked() const { return fLock->IsLocked(); }

void BLooper::NotLocked() const {
  const thread_id holder = fLock->LockingThread();
  contract_broken("the looper \"%s\" is not locked by thread %" PRId32 " (%s)", LockName(),
                  find_thread(nullptr),
                  holder >= 0 ? "another thread holds it" : "nobody holds it");
}

const char* BLooper::LockName() const { return fLock->Name(); }

thread_id BLooper::LockingThread() const { return fLock->LockingThread(); }

int32 BLooper::CountLocks() const { return fLock->CountLocks(); }

int32 BLooper::CountLockRequests() const { return fLock->CountLockRequests(); }

thread_id BLooper::Thread() const { return fThread.load(); }

BLooper* BLooper::LooperForThread(thread_id thread) {
  return AppRegistry::Default().LooperForThread(thread);
}

void BLooper::WillUnlock() {}
