/*
 * Keeps the process-wide tables that turn int32 tokens into message ports, loopers and handlers,
 * and a separate list of windows in the order they were added. Ports and handlers draw tokens from
 * one counter, so a number in use names one or the other. A pair of tokens is resolved by
 * FindTarget(), which checks that the handler belongs to the port's looper, while lookups that
 * start from a looper go through a reverse map to the port's entry. One non-recursive mutex guards
 * all of it, so a method that holds it must not call another that locks.
 */
#include "app/private/AppRegistry.h"

#include "app/Handler.h"
#include "app/Looper.h"
#include "app/private/MessagePort.h"

#include <algorithm>

AppRegistry& AppRegistry::Default() {
  // Never destroyed: loopers may outlive static destruction at exit.
  static AppRegistry* registry = new AppRegistry;
  return *registry;
}

// Tokens run up to the largest int32 and then start again at 1, passing over
// those still in use; 0 and the negative values keep their meanings.
int32 AppRegistry::NewTokenLocked() {
  for (;;) {
    const int32 token = fNextToken;
    // The wrap is decided before adding, because INT32_MAX + 1 would overflow a signed integer.
    fNextToken = token == INT32_MAX ? 1 : token + 1;
    if (fPorts.count(token) == 0 && fHandlers.count(token) == 0) return token;
  }
}

// A null looper registers a port that stands alone: it gets no reverse entry, and FindTarget()
// then accepts only the two special handler tokens for it.
int32 AppRegistry::AddPort(std::shared_ptr<MessagePort> port, BLooper* looper,
                           std::shared_ptr<BLocker> lock) {
  std::lock_guard<std::mutex> guard(fMutex);
  int32 token = NewTokenLocked();
  fPorts[token] = PortEntry{std::move(port), looper, std::move(lock)};
  if (looper != nullptr) fLooperPorts[looper] = token;
  return token;
}

void AppRegistry::RemovePort(int32 token) {
  std::shared_ptr<MessagePort> port;
  std::shared_ptr<BLocker> lock;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    auto it = fPorts.find(token);
    if (it == fPorts.end()) return;
    // The reverse entry goes in the same locked section as the port's own. If it stayed behind,
    // LockFor() and PortFor() would follow it to a missing token and fPorts.at() would throw.
    if (it->second.looper != nullptr) fLooperPorts.erase(it->second.looper);
    if (fApplicationPort == token) fApplicationPort = 0;
    // Released outside the mutex: a port's last owner deletes its messages.
    port = std::move(it->second.port);
    lock = std::move(it->second.lock);
    fPorts.erase(it);
  }
}

// The caller holds fMutex. The two special tokens pass without a lookup, since they name no
// registered handler.
bool AppRegistry::HandlerInLooper(int32 handlerToken, const BLooper* looper) const {
  if (handlerToken == kPreferredHandlerToken || handlerToken == kNoHandlerToken) return true;
  auto it = fHandlers.find(handlerToken);
  // A handler unregisters itself under this mutex before its memory goes,
  // so reading its looper here is safe.
  return it != fHandlers.end() && looper != nullptr && it->second->Looper() == looper;
}

// Fills `target` only on success; on false it is left as it was. The shared_ptr copied into it
// keeps the port object alive even if RemovePort() runs right after the mutex is released.
bool AppRegistry::FindTarget(int32 portToken, int32 handlerToken, Target* target) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fPorts.find(portToken);
  if (it == fPorts.end()) return false;
  const PortEntry& entry = it->second;
  if (entry.looper != nullptr) {
    if (!HandlerInLooper(handlerToken, entry.looper)) return false;
  } else if (handlerToken != kNoHandlerToken && handlerToken != kPreferredHandlerToken) {
    return false;
  }
  target->port = entry.port;
  target->looper = entry.looper;
  target->thread = entry.looper != nullptr ? entry.looper->Thread() : -1;
  return true;
}

bool AppRegistry::IsValid(int32 portToken, int32 handlerToken) const {
  Target target;
  return FindTarget(portToken, handlerToken, &target);
}

// Null has two meanings here: the token is unknown, or its port has no looper.
BLooper* AppRegistry::LooperFor(int32 portToken) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fPorts.find(portToken);
  return it == fPorts.end() ? nullptr : it->second.looper;
}

// Stores the bare pointer without owning it, so RemoveHandler() has to run before the handler's
// memory is freed.
int32 AppRegistry::AddHandler(BHandler* handler) {
  std::lock_guard<std::mutex> guard(fMutex);
  int32 token = NewTokenLocked();
  fHandlers[token] = handler;
  return token;
}

void AppRegistry::RemoveHandler(int32 token) {
  std::lock_guard<std::mutex> guard(fMutex);
  fHandlers.erase(token);
}

// The mutex is released on return and the registry does not keep the handler alive, so the caller
// must have its own hold on it.
BHandler* AppRegistry::HandlerFor(int32 token) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fHandlers.find(token);
  return it == fHandlers.end() ? nullptr : it->second;
}

// Stricter than HandlerInLooper(): the special tokens are not let through, as there is no handler
// object to return for them.
BHandler* AppRegistry::HandlerIn(int32 token, const BLooper* looper) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fHandlers.find(token);
  if (it == fHandlers.end() || looper == nullptr || it->second->Looper() != looper) return nullptr;
  return it->second;
}

// The returned shared_ptr lets a caller go on using the lock even when the port is removed in the
// meantime.
std::shared_ptr<BLocker> AppRegistry::LockFor(const BLooper* looper) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fLooperPorts.find(looper);
  if (it == fLooperPorts.end()) return nullptr;
  return fPorts.at(it->second).lock;
}

int32 AppRegistry::PortTokenFor(const BLooper* looper) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fLooperPorts.find(looper);
  return it == fLooperPorts.end() ? 0 : it->second;
}

std::shared_ptr<MessagePort> AppRegistry::PortFor(const BLooper* looper) const {
  std::lock_guard<std::mutex> guard(fMutex);
  auto it = fLooperPorts.find(looper);
  if (it == fLooperPorts.end()) return nullptr;
  return fPorts.at(it->second).port;
}

BLooper* AppRegistry::LooperForThread(thread_id thread) const {
  if (thread < 0) return nullptr;
  std::lock_guard<std::mutex> guard(fMutex);
  // The map is keyed by looper, not by thread, so this walks every entry. The keys are const
  // pointers, hence the cast on return.
  for (const auto& [looper, token] : fLooperPorts) {
    if (looper->Thread() == thread) return const_cast<BLooper*>(looper);
  }
  return nullptr;
}

void AppRegistry::SetApplicationPort(int32 token) {
  std::lock_guard<std::mutex> guard(fMutex);
  fApplicationPort = token;
}

int32 AppRegistry::ApplicationPort() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fApplicationPort;
}

void AppRegistry::AddWindow(BWindow* window, BLooper* looper) {
  if (window == nullptr || looper == nullptr) return;
  std::lock_guard<std::mutex> guard(fMutex);
  // Adding a window again changes nothing: it keeps its place and the looper it was first added
  // with.
  for (const WindowEntry& entry : fWindows) {
    if (entry.window == window) return;
  }
  fWindows.push_back(WindowEntry{window, looper});
}

void AppRegistry::RemoveWindow(BWindow* window) {
  std::lock_guard<std::mutex> guard(fMutex);
  fWindows.erase(std::remove_if(fWindows.begin(), fWindows.end(),
                                [window](const WindowEntry& e) { return e.window == window; }),
                 fWindows.end());
}

int32 AppRegistry::CountWindows() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return static_cast<int32>(fWindows.size());
}

// Removing a window moves the later ones down by one, so an index is good only while the list
// stays unchanged; Windows() copies the whole list under one lock.
BWindow* AppRegistry::WindowAt(int32 index) const {
  std::lock_guard<std::mutex> guard(fMutex);
  if (index < 0 || index >= static_cast<int32>(fWindows.size())) return nullptr;
  return fWindows[static_cast<size_t>(index)].window;
}

std::vector<BLooper*> AppRegistry::WindowLoopers() const {
  std::lock_guard<std::mutex> guard(fMutex);
  std::vector<BLooper*> loopers;
  for (const WindowEntry& entry : fWindows)
    loopers.push_back(entry.looper);
  return loopers;
}

std::vector<BWindow*> AppRegistry::Windows() const {
  std::lock_guard<std::mutex> guard(fMutex);
  std::vector<BWindow*> windows;
  for (const WindowEntry& entry : fWindows)
    windows.push_back(entry.window);
  return windows;
}

// Compares addresses and never follows the pointer.
bool AppRegistry::IsWindowLooper(const BLooper* looper) const {
  std::lock_guard<std::mutex> guard(fMutex);
  for (const WindowEntry& entry : fWindows) {
    if (entry.looper == looper) return true;
  }
  return false;
}

void AppRegistry::SetNextTokenForTesting(int32 token) {
  std::lock_guard<std::mutex> guard(fMutex);
  // Zero and negative values are replaced by 1, so NewTokenLocked() still hands out positive
  // tokens only.
  fNextToken = token > 0 ? token : 1;
}
