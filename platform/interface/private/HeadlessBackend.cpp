/*
 * Keeps window state as plain records and answers each change with the events a real desktop would
 * send. Calls from the server change the records and queue their events on fReady at once. Events
 * from elsewhere land on fIncoming, and WaitEvent takes them one at a time through Interpret,
 * which updates the same records before passing anything on. Records, focus and fReady belong to
 * the server thread and need no lock; fLock covers the incoming queue, the wake flag, the
 * workspaces and the presented pixels.
 */
#include "interface/private/HeadlessBackend.h"

#include "kernel/OS.h"

#include <algorithm>
#include <chrono>

HeadlessBackend::HeadlessBackend(int32 scale, IntRect screen)
    : fScale(std::clamp<int32>(scale, 1, 4)), fScreen(screen) {}

status_t HeadlessBackend::Open(std::string* /*error*/) { return B_OK; }

void HeadlessBackend::Close() {
  fWindows.clear();
  fReady.clear();
}

int32 HeadlessBackend::CountWorkspaces() {
  std::lock_guard<std::mutex> lock(fLock);
  return fWorkspaceCount;
}

int32 HeadlessBackend::CurrentWorkspace() {
  std::lock_guard<std::mutex> lock(fLock);
  return fWorkspace;
}

// The record starts hidden and unfocused, and no event is queued: focus waits for ShowWindow. An
// id already in use has its whole record replaced.
bool HeadlessBackend::CreateWindow(int32 id, const BackendWindowSpec& spec) {
  Window w;
  w.spec = spec;
  fWindows[id] = w;
  return true;
}

void HeadlessBackend::DestroyWindow(int32 id) {
  {
    // Locked for this step alone, since fScreens is the one map here that ScreenPixel reads under
    // the lock.
    std::lock_guard<std::mutex> lock(fLock);
    fScreens.erase(id);
  }
  if (fWindows.erase(id) == 0) return;
  fFocusHistory.erase(std::remove(fFocusHistory.begin(), fFocusHistory.end(), id),
                      fFocusHistory.end());
  if (fFocused == id) {
    // The window is already gone, so it must not be told that it lost focus. With fFocused at -1,
    // FocusNext skips its kFocusLost and only looks for a successor.
    fFocused = -1;
    FocusNext(id);
  }
}

void HeadlessBackend::SetTitle(int32 id, const char* title) {
  auto it = fWindows.find(id);
  if (it != fWindows.end()) it->second.spec.title = title != nullptr ? title : "";
}

// The position is absolute, so the frame shifts by the difference and keeps its size: a frame at
// (10, 10) moved to (30, 5) is offset by (20, -5).
void HeadlessBackend::MoveWindow(int32 id, int32 x, int32 y) {
  auto it = fWindows.find(id);
  if (it == fWindows.end()) return;
  IntRect& f = it->second.spec.frame;
  f = f.Offset(x - f.x0, y - f.y0);
  BackendEvent e;
  e.type = BackendEvent::kMoved;
  e.window = id;
  e.x = static_cast<float>(x);
  e.y = static_cast<float>(y);
  fReady.push_back(e);
}

void HeadlessBackend::ResizeWindow(int32 id, int32 width, int32 height) {
  auto it = fWindows.find(id);
  if (it == fWindows.end()) return;
  Window& w = it->second;
  // The event carries the clamped size, not the requested one: with a minimum width of 200, asking
  // for 150 reports 200.
  width = std::clamp(width, w.minWidth, w.maxWidth);
  height = std::clamp(height, w.minHeight, w.maxHeight);
  w.spec.frame.x1 = w.spec.frame.x0 + width;
  w.spec.frame.y1 = w.spec.frame.y0 + height;
  BackendEvent e;
  e.type = BackendEvent::kResized;
  e.window = id;
  e.width = width;
  e.height = height;
  fReady.push_back(e);
}

void HeadlessBackend::SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                                    int32 maxHeight) {
  auto it = fWindows.find(id);
  if (it == fWindows.end()) return;
  // Keeps 1 <= min <= max, which std::clamp requires wherever these limits are used. A minimum of
  // 300 with a maximum of 200 gives 300 for both. The present frame is left alone until the next
  // resize.
  it->second.minWidth = std::max(1, minWidth);
  it->second.minHeight = std::max(1, minHeight);
  it->second.maxWidth = std::max(it->second.minWidth, maxWidth);
  it->second.maxHeight = std::max(it->second.minHeight, maxHeight);
}

bool HeadlessBackend::Focusable(int32 id) const {
  auto it = fWindows.find(id);
  if (it == fWindows.end()) return false;
  const Window& w = it->second;
  return w.shown && !w.minimized && (w.spec.flags & B_AVOID_FOCUS) == 0;
}

void HeadlessBackend::Emit(BackendEvent::Type type, int32 id) {
  BackendEvent e;
  e.type = type;
  e.window = id;
  fReady.push_back(e);
}

// The old window's loss is queued before the new window's gain. Asking for the window that already
// has focus queues nothing, so events are not doubled. The id moves to the end of the history,
// where it appears once.
void HeadlessBackend::Focus(int32 id) {
  if (fFocused == id || !Focusable(id)) return;
  if (fFocused >= 0) Emit(BackendEvent::kFocusLost, fFocused);
  fFocused = id;
  fFocusHistory.erase(std::remove(fFocusHistory.begin(), fFocusHistory.end(), id),
                      fFocusHistory.end());
  fFocusHistory.push_back(id);
  Emit(BackendEvent::kFocusGained, id);
}

// Callers first mark `leaving` as hidden or minimized. With history 1, 2, 3, window 3 leaving and
// 2 minimized, this queues kFocusLost for 3 and kFocusGained for 1. If no window qualifies,
// fFocused stays -1.
void HeadlessBackend::FocusNext(int32 leaving) {
  if (fFocused == leaving && leaving >= 0) {
    Emit(BackendEvent::kFocusLost, leaving);
    // Cleared so that Focus() does not report the same loss again.
    fFocused = -1;
  }
  for (auto it = fFocusHistory.rbegin(); it != fFocusHistory.rend(); ++it) {
    if (*it != leaving && Focusable(*it)) {
      Focus(*it);
      // Focus() has rearranged fFocusHistory, so the iterator must not be used after it.
      return;
    }
  }
}

void HeadlessBackend::ShowWindow(int32 id, bool show) {
  auto it = fWindows.find(id);
  if (it == fWindows.end() || it->second.shown == show) return;
  // Stored before the focus calls because Focusable reads it. A window shown while minimized
  // therefore gets no focus yet.
  it->second.shown = show;
  if (show) {
    Focus(id);
  } else if (fFocused == id) {
    FocusNext(id);
  }
}

void HeadlessBackend::MinimizeWindow(int32 id, bool minimize) {
  auto it = fWindows.find(id);
  if (it == fWindows.end() || it->second.minimized == minimize) return;
  it->second.minimized = minimize;
  if (!minimize) {
    Focus(id);
  } else if (fFocused == id) {
    FocusNext(id);
  }
}

void HeadlessBackend::ActivateWindow(int32 id) {
  auto it = fWindows.find(id);
  if (it == fWindows.end() || !it->second.shown) return;
  if (it->second.minimized) {
    // Must come before Focus(), which refuses minimized windows; kRestored is thus queued ahead of
    // kFocusGained.
    it->second.minimized = false;
    Emit(BackendEvent::kRestored, id);
  }
  Focus(id);
}

void HeadlessBackend::SetTransientFor(int32 id, int32 owner) {
  auto it = fWindows.find(id);
  if (it != fWindows.end()) it->second.spec.transientFor = owner;
}

BackendFrameExtents HeadlessBackend::FrameExtents(int32 id) {
  auto it = fWindows.find(id);
  if (it == fWindows.end()) return BackendFrameExtents();
  const window_look look = it->second.spec.look;
  return look == B_NO_BORDER_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK ? BackendFrameExtents()
                                                                           : fExtents;
}

void HeadlessBackend::SetIcon(int32 id, const BackendIcon& icon) {
  auto it = fWindows.find(id);
  if (it != fWindows.end()) it->second.icon = icon;
}

void HeadlessBackend::Present(int32 id, const Framebuffer& fb, const IntRect& dirty) {
  // A copy as a compositor would keep it, so that tests see what was shown.
  std::lock_guard<std::mutex> lock(fLock);
  Screen& screen = fScreens[id];
  // The first present, or a framebuffer of a new size, starts from zeroed pixels; earlier contents
  // are dropped, not scaled.
  if (screen.width != fb.Width() || screen.height != fb.Height()) {
    screen.width = fb.Width();
    screen.height = fb.Height();
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, 0);
  }
  IntRect area = dirty.Intersect(fb.Bounds());
  for (int32 y = area.y0; y < area.y1; y++) {
    const uint32* src = fb.Bits() + static_cast<size_t>(y) * fb.Stride();
    std::copy(src + area.x0, src + area.x1,
              screen.pixels.data() + static_cast<size_t>(y) * screen.width);
  }
}

// `pixel` is left untouched when the result is false, which includes a window that has had no
// present yet.
bool HeadlessBackend::ScreenPixel(int32 id, int32 x, int32 y, uint32* pixel) {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = fScreens.find(id);
  if (it == fScreens.end() || x < 0 || y < 0 || x >= it->second.width || y >= it->second.height) {
    return false;
  }
  *pixel = it->second.pixels[static_cast<size_t>(y) * it->second.width + x];
  return true;
}

void HeadlessBackend::Interpret(const BackendEvent& event) {
  auto it = fWindows.find(event.window);
  Window* w = it != fWindows.end() ? &it->second : nullptr;
  // Cases that end in break send this copy on, adjusted or not; those that return have queued
  // their own events or drop the incoming one.
  BackendEvent e = event;
  switch (event.type) {
    case BackendEvent::kMouseDown:
      // Focus changes are queued ahead of the press, so the window is active by the time it sees
      // the click.
      if (w != nullptr) Focus(event.window);
      break;
    case BackendEvent::kFocusGained:
      if (w != nullptr && w->minimized) {
        w->minimized = false;
        Emit(BackendEvent::kRestored, event.window);
      }
      Focus(event.window);
      return;  // Focus() reported it
    case BackendEvent::kMinimized:
      if (w == nullptr || w->minimized) return;
      w->minimized = true;
      fReady.push_back(e);
      // Runs after the minimized mark is set and kMinimized is queued, giving the order minimized,
      // focus lost, focus gained elsewhere.
      if (fFocused == event.window) FocusNext(event.window);
      return;
    case BackendEvent::kRestored:
      if (w == nullptr || !w->minimized) return;
      w->minimized = false;
      fReady.push_back(e);
      Focus(event.window);
      return;
    case BackendEvent::kResized:
      if (w == nullptr) return;
      e.width = std::clamp(e.width, w->minWidth, w->maxWidth);
      e.height = std::clamp(e.height, w->minHeight, w->maxHeight);
      w->spec.frame.x1 = w->spec.frame.x0 + e.width;
      w->spec.frame.y1 = w->spec.frame.y0 + e.height;
      break;
    case BackendEvent::kMoved:
      if (w == nullptr) return;
      // The frame takes whole pixels, cut toward zero, while the event keeps its own value: x of
      // 10.7 gives x0 = 10.
      w->spec.frame = w->spec.frame.Offset(static_cast<int32>(e.x) - w->spec.frame.x0,
                                           static_cast<int32>(e.y) - w->spec.frame.y0);
      break;
    default:
      break;
  }
  fReady.push_back(e);
}

// Returns true with an event, false on a wake-up or when time runs out. It loops because Interpret
// may queue nothing, for instance for kRestored on a window that was not minimized.
bool HeadlessBackend::WaitEvent(BackendEvent* event, bigtime_t timeout) {
  for (;;) {
    // Events already interpreted go out even before a pending wake-up, so the results of one
    // incoming event are not split by it.
    if (!fReady.empty()) {
      *event = fReady.front();
      fReady.pop_front();
      return true;
    }
    BackendEvent incoming;
    {
      std::unique_lock<std::mutex> lock(fLock);
      auto ready = [this] { return fWoken || !fIncoming.empty(); };
      // Testing first means a Wake() or an injected event that came before this call is not slept
      // through. A timeout of zero or less only polls.
      if (!ready()) {
        if (timeout == B_INFINITE_TIMEOUT) {
          fCondition.wait(lock, ready);
        } else if (timeout > 0) {
          fCondition.wait_for(lock, std::chrono::microseconds(timeout), ready);
        }
      }
      // A wake-up goes first: the server runs the work queued before it
      // (and so before any event fed in after it) before the next event.
      if (fWoken || fIncoming.empty()) {
        // The flag is no counter: several Wake() calls before this point end in one false return.
        // Incoming events stay queued for the next call.
        fWoken = false;
        return false;
      }
      incoming = fIncoming.front();
      fIncoming.pop_front();
    }
    // Runs with fLock released, so other threads can go on queuing events meanwhile.
    Interpret(incoming);
  }
}

void HeadlessBackend::Wake() {
  std::lock_guard<std::mutex> lock(fLock);
  fWoken = true;
  fCondition.notify_one();
}

void HeadlessBackend::Beep() {
  // No speaker: the bell is only counted, for tests to hear.
  fBeeps.fetch_add(1);
}

void HeadlessBackend::InjectForTest(const BackendEvent& event) {
  std::lock_guard<std::mutex> lock(fLock);
  fIncoming.push_back(event);
  fCondition.notify_one();
}

void HeadlessBackend::SwitchWorkspace(int32 workspace) {
  std::lock_guard<std::mutex> lock(fLock);
  if (workspace < 0 || workspace >= fWorkspaceCount || workspace == fWorkspace) return;
  BackendEvent e;
  e.type = BackendEvent::kWorkspaceSwitched;
  e.oldWorkspace = fWorkspace;
  e.workspace = workspace;
  // Changes at once, so CurrentWorkspace() can already give the new number while the event still
  // waits in the queue. Out-of-range numbers and the current workspace were turned away above.
  fWorkspace = workspace;
  fIncoming.push_back(e);
  fCondition.notify_one();
}

void HeadlessBackend::SetWorkspaceCount(int32 count) {
  std::lock_guard<std::mutex> lock(fLock);
  fWorkspaceCount = std::clamp<int32>(count, 1, 32);
  // Workspaces count from 0: cutting the count to 2 while on workspace 3 moves to 1.
  if (fWorkspace >= fWorkspaceCount) fWorkspace = fWorkspaceCount - 1;
}
