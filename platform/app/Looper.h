// A message loop: a thread that takes messages from its port, one at a time
// in the order they were posted, and dispatches each to a handler while it
// holds the looper's lock.
//
// Life cycle, as on the platform:
// - A new looper is locked by the thread that constructs it, so that thread
//   can set it up (AddHandler, ...) at once. Run() releases that hold.
// - Constructing never starts a thread. Run() spawns it; a subclass may call
//   BLooper::Run() whenever it is ready (a window does on its first Show()).
//   Messages posted before that wait in the port.
// - Quit() must be called with the lock held. From the looper's own thread it
//   ends the loop once the current message has been handled; from another
//   thread it releases that thread's holds on the lock and waits until the
//   looper thread has ended. Either way the looper thread then deletes the
//   looper. Quit() on a looper whose thread never ran deletes it at once.
//   Deleting a running looper other than through Quit() is not allowed.
// - Messages still queued when the looper goes are deleted unhandled (a
//   synchronous sender among them gets B_NO_REPLY).
#pragma once

#include "app/Handler.h"
#include "kernel/OS.h"
#include "support/Checks.h"
#include "support/ThreadSafety.h"

#include <atomic>
#include <memory>
#include <vector>

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

class BLocker;
class BMessage;
class MessagePort;

class CAPABILITY("looper") BLooper : public BHandler {
 public:
  explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                   int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
  ~BLooper() override;

  // The one-argument forms target the looper itself; with a handler argument
  // a null handler means the preferred handler. A copy of the message is
  // queued; these wait while the port is full. Posting from the looper's own
  // thread to its own full port fails with B_WOULD_BLOCK instead of waiting
  // for ever. A handler of another looper gives B_MISMATCHED_VALUES.
  status_t PostMessage(uint32 command);
  status_t PostMessage(BMessage* message);
  status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
  status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

  // Called on the looper thread, with the lock held, for every message.
  // B_QUIT_REQUESTED aimed at the looper itself asks QuitRequested() and
  // quits when it agrees; everything else goes to handler->MessageReceived().
  virtual void DispatchMessage(BMessage* message, BHandler* handler);
  void MessageReceived(BMessage* message) override;

  // The message being dispatched; the looper deletes it afterwards unless it
  // was detached (the caller then owns it).
  BMessage* CurrentMessage() const;
  BMessage* DetachCurrentMessage();

  // Handler management; the caller holds the lock. The looper is its own
  // first handler (HandlerAt(0)). An added handler's next handler becomes the
  // looper; a removed one loses its looper and next handler, and links of
  // other handlers to it are bridged over.
  void AddHandler(BHandler* handler);
  bool RemoveHandler(BHandler* handler);
  int32 CountHandlers() const REQUIRES(this);
  BHandler* HandlerAt(int32 index) const REQUIRES(this);
  int32 IndexOf(BHandler* handler) const REQUIRES(this);

  // Gets the messages that name no handler; null means the looper itself.
  BHandler* PreferredHandler() const REQUIRES(this);
  void SetPreferredHandler(BHandler* handler);

  // Starts the looper thread and returns its id (B_ALREADY_RUNNING when it
  // was started before).
  virtual thread_id Run();
  virtual void Quit();
  virtual bool QuitRequested();  // true unless overridden

  // Lock() and LockWithTimeout() fail cleanly (false, B_BAD_VALUE) on a
  // looper that has been deleted or is being deleted.
  bool Lock() TRY_ACQUIRE(true);
  void Unlock() RELEASE();
  status_t LockWithTimeout(bigtime_t timeout) TRY_ACQUIRE(B_OK);
  bool IsLocked() const;  // by the calling thread
  // In checked builds, stops the program with the looper's name unless the
  // calling thread holds the lock; tells clang that it does. Nothing in
  // release builds.
  void AssertLocked() const ASSERT_CAPABILITY(this) {
    if constexpr (kContractChecks) {
      if (!IsLocked()) NotLocked();
    }
  }
  thread_id LockingThread() const;
  int32 CountLocks() const;
  int32 CountLockRequests() const;

  thread_id Thread() const;  // the looper thread, or -1 before Run()
  static BLooper* LooperForThread(thread_id thread);

 protected:
  // Called by Unlock() when the calling thread is about to give up its last
  // hold on the lock, while it still holds it (also after each dispatch on
  // the looper thread). A window flushes its drawing here. Not called while
  // the looper is being destroyed.
  virtual void WillUnlock();

 private:
  friend class BApplication;
  friend class BHandler;
  friend class BMessenger;

  static status_t LooperThread(void* data);
  // Handles messages until the loop is told to end; the lock is not held
  // between messages.
  void RunLoop();
  // Locks, hands `message` to `target` (or to the handler it names when
  // null) and deletes it; false when the looper is ending.
  bool DispatchOne(BMessage* message, BHandler* target);
  BHandler* ResolveTarget(const BMessage* message) REQUIRES(this);
  [[noreturn]] void NotLocked() const;
  const char* LockName() const;  // the looper's name, or "looper"
  bool AllowsUnlockHook() const;

  std::shared_ptr<BLocker> fLock;
  std::shared_ptr<MessagePort> fPort;
  int32 fPortToken;
  int32 fPriority;
  // Guarded by the looper's lock, which Lock() takes.
  std::vector<BHandler*> fHandlers GUARDED_BY(this);
  BHandler* fPreferred GUARDED_BY(this);
  BMessage* fCurrentMessage GUARDED_BY(this);
  std::atomic<thread_id> fThread;
  std::atomic<bool> fRunCalled;
  std::atomic<bool> fTerminating;
  std::atomic<bool> fDestroying;
};
