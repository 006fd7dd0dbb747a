// The process-wide table behind messengers and handler locking: every live
// port (of a looper, or of a synchronous sender waiting for its reply), every
// live handler, the application's port and the windows. Messengers and
// queued messages name their targets by token, so nothing dangles when a
// target goes; a token comes back only after the whole positive int32 range
// has been handed out. The registry's mutex is the innermost lock of the
// kit: no other lock is taken and no user code is called while it is held.
#pragma once

#include "kernel/OS.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class BHandler;
class BLocker;
class BLooper;
class BWindow;
class MessagePort;

// Handler-token values with a meaning of their own.
constexpr int32 kNoHandlerToken = -1;
constexpr int32 kPreferredHandlerToken = -2;

class AppRegistry {
 public:
  static AppRegistry& Default();

  int32 AddPort(std::shared_ptr<MessagePort> port, BLooper* looper, std::shared_ptr<BLocker> lock);
  void RemovePort(int32 token);

  // What a sender needs about a target. False when the port is gone, or the
  // handler named is gone or no longer in the port's looper.
  struct Target {
    std::shared_ptr<MessagePort> port;
    BLooper* looper = nullptr;
    thread_id thread = -1;
  };
  bool FindTarget(int32 portToken, int32 handlerToken, Target* target) const;
  bool IsValid(int32 portToken, int32 handlerToken) const;
  BLooper* LooperFor(int32 portToken) const;

  int32 AddHandler(BHandler* handler);
  void RemoveHandler(int32 token);
  BHandler* HandlerFor(int32 token) const;
  // The handler of `token` if it is in `looper` at this moment, else null.
  // Asked under the registry's mutex, so a handler that left the looper and
  // is being deleted elsewhere is never touched.
  BHandler* HandlerIn(int32 token, const BLooper* looper) const;

  // The lock of a live looper; null once it is being destroyed.
  std::shared_ptr<BLocker> LockFor(const BLooper* looper) const;
  int32 PortTokenFor(const BLooper* looper) const;  // 0 when not alive
  std::shared_ptr<MessagePort> PortFor(const BLooper* looper) const;
  BLooper* LooperForThread(thread_id thread) const;

  void SetApplicationPort(int32 token);
  int32 ApplicationPort() const;

  void AddWindow(BWindow* window, BLooper* looper);
  void RemoveWindow(BWindow* window);
  int32 CountWindows() const;
  BWindow* WindowAt(int32 index) const;
  std::vector<BLooper*> WindowLoopers() const;
  // The windows as registered: no cast from a looper that may be going.
  std::vector<BWindow*> Windows() const;
  bool IsWindowLooper(const BLooper* looper) const;

  // Test support: the token to hand out next, to reach the end of the range.
  void SetNextTokenForTesting(int32 token);

 private:
  AppRegistry() = default;

  struct PortEntry {
    std::shared_ptr<MessagePort> port;
    BLooper* looper;
    std::shared_ptr<BLocker> lock;
  };
  struct WindowEntry {
    BWindow* window;
    BLooper* looper;
  };

  bool HandlerInLooper(int32 handlerToken, const BLooper* looper) const;
  int32 NewTokenLocked();

  mutable std::mutex fMutex;
  int32 fNextToken = 1;
  std::unordered_map<int32, PortEntry> fPorts;
  std::unordered_map<const BLooper*, int32> fLooperPorts;
  std::unordered_map<int32, BHandler*> fHandlers;
  std::vector<WindowEntry> fWindows;
  int32 fApplicationPort = 0;
};
