/*
 * Runs one thread that owns the desktop backend and does the work other threads ask of it. A call
 * such as MoveTo wraps its work in a closure; Run queues it and wakes the thread, which handles
 * desktop events, then runs the closures in the order they came, then copies queued framebuffers
 * towards the screen. The window map, stacking order and window states are used on that thread
 * without a lock; fQueueLock guards just the two queues. Start publishes the server once its
 * backend is open, and Stop marks it stopped but leaves the object in place.
 */
#include "interface/private/DisplayServer.h"

#include "app/Application.h"
#include "app/Clipboard.h"
#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "app/private/DisplayHook.h"
#include "interface/Alert.h"
#include "interface/Screen.h"
#include "interface/Window.h"
#include "interface/private/EventRouter.h"
#include "interface/private/HeadlessBackend.h"
#include "interface/private/SDLBackend.h"
#include "interface/private/ScreenFrame.h"
#include "kernel/OS.h"
#include "support/Beep.h"
#include "support/private/BeepHook.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Start holds this lock throughout, so two threads cannot both open a display. gServer is atomic
// because Running and Get read it without the lock.
std::mutex gStartLock;
std::atomic<DisplayServer*> gServer{nullptr};

void RingBell() {
  if (DisplayServer* server = DisplayServer::Running()) server->Beep();
}

bool ReadDesktopClipboard(std::string* text) {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr && server->GetClipboardText(text);
}

void WriteDesktopClipboard(const std::string& text) {
  if (DisplayServer* server = DisplayServer::Running()) server->SetClipboardText(text);
}

void StopAtExit() { DisplayServer::Stop(); }

// With no server running the answer is a 1280 by 1024 screen: a BRect includes its last pixel,
// hence 1279 and 1023.
BRect ServerScreenFrame() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->ScreenFrame() : BRect(0, 0, 1279, 1023);
}

// The application opens the display through the Application Kit's hook.
// The hook is installed from this file because every window, screen and
// font reaches the server through it, so the linker keeps it in any
// program that shows something; a program without it needs no display.
status_t OpenForApplication(std::string* why) {
  return DisplayServer::Start(DisplayServer::Options(), why);
}

void CloseForApplication() { DisplayServer::Stop(); }

// A relaunch brings the whole program back: every minimised window is
// restored, and the newest window shown comes forward.
void ActivateForApplication() {
  // The list is a copy, so a looper may have ended by the time its turn comes. That is why a
  // failed Lock skips it, and why the registry is asked again, under the lock, before the pointer
  // is cast. Just one looper is locked at a time, so no lock order between windows arises.
  AppRegistry& registry = AppRegistry::Default();
  const std::vector<BLooper*> windows = registry.WindowLoopers();
  for (BLooper* looper : windows) {
    if (!looper->Lock()) continue;
    auto* window = registry.IsWindowLooper(looper) ? dynamic_cast<BWindow*>(looper) : nullptr;
    if (window != nullptr && window->IsMinimized()) window->Minimize(false);
    looper->Unlock();
  }
  for (auto looper = windows.rbegin(); looper != windows.rend(); ++looper) {
    if (!(*looper)->Lock()) continue;
    auto* window = registry.IsWindowLooper(*looper) ? dynamic_cast<BWindow*>(*looper) : nullptr;
    // A window that never takes the focus (a tooltip) is passed over.
    const bool shown =
        window != nullptr && !window->IsHidden() && (window->Flags() & B_AVOID_FOCUS) == 0;
    if (shown) window->Activate();
    (*looper)->Unlock();
    if (shown) return;
  }
}

// An end without asking leaves nobody to answer the alerts.
void EndForApplication() { BAlert::AnswerWaitingForEnd(); }

const DisplayHook kApplicationDisplay = {OpenForApplication, CloseForApplication,
                                         ActivateForApplication, EndForApplication};

// The initialiser runs while the program's static objects are set up, so the hook is in place
// before main begins. Nothing reads the value; it exists for that side effect.
[[maybe_unused]] const bool kHookInstalled = [] {
  set_display_hook(&kApplicationDisplay);
  return true;
}();

}  // namespace

// The router receives the server while it is still being constructed, and the members declared
// after fRouter do not exist yet. Its constructor may keep the reference but must not use the
// server through it.
DisplayServer::DisplayServer(std::unique_ptr<DisplayBackend> backend)
    : fBackend(std::move(backend)), fRouter(std::make_unique<EventRouter>(*this)) {}

status_t DisplayServer::Start(const Options& options, std::string* why) {
  std::lock_guard<std::mutex> lock(gStartLock);
  if (gServer.load() != nullptr) return B_ALREADY_RUNNING;
  BackendKind kind = options.kind;
  // The environment is consulted only when the caller left the choice open. Exactly "headless"
  // picks the backend without a screen; any other value, or none, picks SDL.
  if (kind == kDefaultBackend) {
    const char* env = std::getenv("COMBRIX_DISPLAY");
    kind = env != nullptr && std::strcmp(env, "headless") == 0 ? kHeadlessBackend : kSDLBackend;
  }
  std::unique_ptr<DisplayBackend> backend;
  if (kind == kHeadlessBackend) {
    backend = std::make_unique<HeadlessBackend>(options.scale, options.screen);
  } else {
    backend = std::make_unique<SDLBackend>();
  }
  // The server lives as long as the process: windows may still hold it
  // when it stops, and then find it stopped rather than gone.
  auto* server = new DisplayServer(std::move(backend));
  std::promise<status_t> opened;
  std::future<status_t> result = opened.get_future();
  std::string reason;
  server->fThread =
      std::thread([server, &opened, &reason] { server->ThreadMain(&opened, &reason); });
  // Blocks until the server thread has tried to open the backend. Both `opened` and `reason` live
  // on this stack and are used by that thread, so Start must not return before the answer is
  // there.
  status_t status = result.get();
  if (status != B_OK) {
    // The thread returns by itself after a failed open, but it still has to be joined: destroying
    // a joinable std::thread ends the process. gServer was never set, so no other thread has seen
    // this object and it can be deleted.
    server->fThread.join();
    if (why != nullptr) *why = reason;
    delete server;
    return status;
  }
  gServer.store(server);
  set_beep_hook(RingBell);
  set_screen_frame_provider(ServerScreenFrame);
  BClipboard::SetDesktopBridge({ReadDesktopClipboard, WriteDesktopClipboard});
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(StopAtExit);
  }
  return B_OK;
}

// Gives null once fStopped is set, even though the object remains. Callers that may run during
// shutdown, such as the hooks above, ask again on each call instead of keeping the pointer.
DisplayServer* DisplayServer::Running() {
  DisplayServer* s = gServer.load();
  return s != nullptr && !s->fStopped.load() ? s : nullptr;
}

DisplayServer* DisplayServer::Get() {
  if (DisplayServer* s = gServer.load()) return s;
  std::string why;
  Options options;
  status_t status = Start(options, &why);
  // B_ALREADY_RUNNING here means another thread started the server between the load above and
  // Start; the final load then returns that one. Other errors lead to a second try with the
  // headless backend. A stopped server is still returned, and its Run ignores what it is given.
  if (status != B_OK && status != B_ALREADY_RUNNING) {
    std::fprintf(stderr, "No display could be opened (%s); windows are kept off screen.\n",
                 why.c_str());
    options.kind = kHeadlessBackend;
    Start(options, &why);
  }
  return gServer.load();
}

void DisplayServer::Stop() {
  DisplayServer* s = gServer.load();
  // The exchange lets one caller through, so a second Stop, or one after DesktopLost, does
  // nothing. From here on Run refuses new work and threads in RunAndWait give up at their next
  // check.
  if (s == nullptr || s->fStopped.exchange(true)) return;
  set_beep_hook(nullptr);
  set_screen_frame_provider(nullptr);
  BClipboard::SetDesktopBridge({});
  s->fQuit.store(true);
  // The server thread itself may be the one ending the process (a desktop
  // library that exits when its connection breaks): it cannot wait for itself.
  if (std::this_thread::get_id() == s->fThread.get_id()) return;
  // fQuit is set before the wake-up, so a thread roused from WaitEvent finds it when the loop
  // tests its condition. Without the wake-up, a wait with no timeout could keep the join below
  // from returning.
  s->fBackend->Wake();
  if (s->fThread.joinable()) s->fThread.join();
}

void DisplayServer::DesktopLost() {
  // Windows stop handing work to the server, and those that wait for some
  // are let go; the server's thread never returns to the desktop's library.
  DisplayServer* s = gServer.load();
  if (s != nullptr && !s->fStopped.exchange(true)) {
    set_beep_hook(nullptr);
    set_screen_frame_provider(nullptr);
    BClipboard::SetDesktopBridge({});
  }
  BApplication::EndWithoutAsking("display");
  // pause returns after any handled signal, so it is called again each time.
  while (true)
    pause();
}

void DisplayServer::ThreadMain(std::promise<status_t>* opened, std::string* why) {
  // Linux allows 15 characters in a thread name; this one has 14.
  pthread_setname_np(pthread_self(), "display server");
  status_t status = fBackend->Open(why);
  if (status == B_OK) {
    // These are filled in before the promise is set. fScale and fScreen are plain members read
    // from other threads, and the promise is what makes them visible to whoever returns from
    // Start; they do not change afterwards. The scale is kept at 1 or more because sizes are
    // multiplied by it.
    fScale = std::max<int32>(1, fBackend->Scale());
    fScreen = fBackend->ScreenFrame();
    fWorkspace.store(fBackend->CurrentWorkspace());
    fWorkspaceCount.store(fBackend->CountWorkspaces());
  }
  opened->set_value(status);
  if (status != B_OK) return;
  Loop();
  // Windows may keep their ServerWindow through the shared pointer AddWindow returned, so clearing
  // the map need not destroy it. The undelivered messages are therefore deleted here by hand,
  // before the backend closes.
  for (auto& entry : fWindows) {
    for (BMessage* m : entry.second->fState.outbox)
      delete m;
    entry.second->fState.outbox.clear();
  }
  fWindows.clear();
  fBackend->Close();
}

BRect DisplayServer::ScreenFrame() const { return fScreen.ToRect(fScale); }

// Each pass works out how long it may sleep: until the next pulse is due, at most 5000
// microseconds while some outbox still holds messages, and not at all when work is queued. The
// last case matters for presents queued by the previous pass's own commands, such as the full
// repaint after Show, which were too late for that pass.
void DisplayServer::Loop() {
  while (!fQuit.load()) {
    bigtime_t timeout = RunPulses();
    bool outboxPending = false;
    FlushOutboxes(&outboxPending);
    if (outboxPending) timeout = std::min<bigtime_t>(timeout, 5000);
    {
      std::lock_guard<std::mutex> lock(fQueueLock);
      if (!fCommands.empty() || !fPresentQueue.empty()) timeout = 0;
    }
    // A backend reports a wake-up before any event fed in after it, and
    // every wake-up is followed by the commands: what a thread asked for
    // (made a window, showed it) is done before the input it sent next.
    BackendEvent event;
    if (fBackend->WaitEvent(&event, timeout)) {
      fRouter->Handle(event);
      // Takes the events already waiting without sleeping, but no more than 256 beyond the first,
      // so that a steady stream of input cannot hold back commands and drawing.
      for (int32 n = 0; n < 256 && fBackend->WaitEvent(&event, 0); n++)
        fRouter->Handle(event);
    }
    RunCommandsAndPresents();
  }
}

void DisplayServer::Run(std::function<void()> command) {
  if (fStopped.load()) return;
  {
    std::lock_guard<std::mutex> lock(fQueueLock);
    fCommands.push_back(std::move(command));
  }
  fBackend->Wake();
}

// On the server thread the command runs in place, since waiting for itself would never end.
// Elsewhere the wait may be given up when the server stops, possibly while the command is still
// running. A command must therefore not refer to the caller's locals: results go through shared
// storage, as in FrameExtents and GetClipboardText.
void DisplayServer::RunAndWait(std::function<void()> command) {
  if (fStopped.load() || std::this_thread::get_id() == fThread.get_id()) {
    if (!fStopped.load()) command();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  Run([command = std::move(command), done] {
    command();
    done->set_value();
  });
  // A server that stops meanwhile never runs it; don't wait for ever then.
  while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    if (fStopped.load()) return;
  }
}

void DisplayServer::RunCommandsAndPresents() {
  // The commands run after the lock is released, so they may call Run or QueuePresent themselves.
  // What they add lands in the emptied queues and is handled in the next pass.
  std::vector<std::function<void()>> commands;
  // Two present lists trade places, so that neither allocates once it has grown.
  std::vector<int32>& presents = fPresentWork;
  presents.clear();
  {
    // Both lists are taken at one moment: a window queues its first present
    // only after the command that adds it, so every present taken here finds
    // its window. Taken apart, a present could come before its window, be
    // dropped, and leave the window marked as queued for good.
    std::lock_guard<std::mutex> lock(fQueueLock);
    commands.swap(fCommands);
    presents.swap(fPresentQueue);
  }
  for (auto& c : commands)
    c();
  for (int32 id : presents) {
    auto w = Find(id);
    if (!w) continue;  // removed meanwhile
    // Cleared before reading the dirty area, so that anything drawn after
    // this point queues the window again.
    w->presentQueued.store(false);
    Present(*w);
  }
}

void DisplayServer::QueuePresent(ServerWindow& window) {
  // The flag is raised by whichever caller comes first, and later callers return at once. Ten
  // drawings before the server gets to the window thus cost one queue entry.
  if (fStopped.load() || window.presentQueued.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(fQueueLock);
    fPresentQueue.push_back(window.Id());
  }
  fBackend->Wake();
}

// Gives the part that was copied, clipped to the buffer, or an empty rectangle when nothing was. A
// hidden window's dirty area is not presented; Show marks the whole buffer dirty, so the drawing
// appears then.
IntRect DisplayServer::PresentLocked(ServerWindow& w) {
  // Called with the framebuffer's mutex held.
  IntRect dirty = w.fBuffer.TakeDirty();
  const ServerWindow::State& st = w.fState;
  if (dirty.IsEmpty() || !st.created || !st.shown) return IntRect();
  fBackend->Present(w.Id(), w.fBuffer, dirty);
  return dirty.Intersect(w.fBuffer.Bounds());
}

void DisplayServer::Present(ServerWindow& w) {
  IntRect shown;
  {
    std::lock_guard<std::mutex> lock(w.fBuffer.Mutex());
    shown = PresentLocked(w);
  }
  if (shown.IsEmpty()) return;
  fBackend->FinishPresent(w.Id(), shown);
  w.presents.fetch_add(1);
}

void DisplayServer::PresentNow(int32 id) {
  RunAndWait([this, id] {
    if (auto w = Find(id)) Present(*w);
  });
}

void DisplayServer::MarkAllDirty(ServerWindow& w) {
  {
    std::lock_guard<std::mutex> lock(w.fBuffer.Mutex());
    w.fBuffer.AddDirty(w.fBuffer.Bounds());
  }
  QueuePresent(w);
}

// Sends the pulses that are due and gives the time until the next one. With a rate of 500000 first
// seen at 1000000, the pulse is set for 1500000 and the wait is 500000. If the thread comes round
// at 1500200, it posts and sets the next for 2000200: missed pulses are not made up.
bigtime_t DisplayServer::RunPulses() {
  bigtime_t now = system_time();
  bigtime_t wait = B_INFINITE_TIMEOUT;
  for (auto& entry : fWindows) {
    ServerWindow& w = *entry.second;
    bigtime_t rate = w.pulseRate.load();
    if (rate <= 0 || !w.fState.shown) continue;
    bigtime_t& next = w.fState.nextPulse;
    // The second test catches a rate made shorter since the pulse was scheduled; the old, distant
    // time would otherwise still be waited for.
    if (next == 0 || next > now + rate) next = now + rate;
    if (next <= now) {
      // While pulsePending is set no further pulse is sent, so a slow window does not pile them
      // up. A pulse that could not be delivered clears the flag again, or the window would get no
      // more.
      if (!w.pulsePending.exchange(true)) {
        auto* m = new BMessage(B_PULSE);
        if (!Post(w, m, true)) w.pulsePending.store(false);
      }
      next = now + rate;
    }
    wait = std::min(wait, next - now);
  }
  return wait;
}

// Messages that must arrive keep their order: once one is held in the outbox, later ones line up
// behind it even if the port has room again. Droppable ones are deleted instead. The send has a
// timeout of 0, so a busy window never holds up the server.
bool DisplayServer::Post(ServerWindow& w, BMessage* message, bool droppable) {
  std::deque<BMessage*>& outbox = w.fState.outbox;
  if (!outbox.empty()) {
    if (droppable) {
      delete message;
      return false;
    }
    outbox.push_back(message);
    return true;
  }
  status_t status = w.fTarget.SendMessage(message, static_cast<BHandler*>(nullptr), 0);
  if (status == B_OK) {
    delete message;
    return true;
  }
  if ((status == B_WOULD_BLOCK || status == B_TIMED_OUT) && !droppable) {
    outbox.push_back(message);
    return true;
  }
  delete message;
  return false;
}

void DisplayServer::FlushOutboxes(bool* pending) {
  *pending = false;
  for (auto& entry : fWindows) {
    std::deque<BMessage*>& outbox = entry.second->fState.outbox;
    while (!outbox.empty()) {
      status_t status =
          entry.second->fTarget.SendMessage(outbox.front(), static_cast<BHandler*>(nullptr), 0);
      // Only a full port leaves the message for later. After success or any other error it is
      // removed, so a target that no longer exists cannot block the queue for good.
      if (status == B_WOULD_BLOCK || status == B_TIMED_OUT) break;
      delete outbox.front();
      outbox.pop_front();
    }
    if (!outbox.empty()) *pending = true;
  }
}

std::shared_ptr<ServerWindow> DisplayServer::Find(int32 id) const {
  auto it = fWindows.find(id);
  return it != fWindows.end() ? it->second : nullptr;
}

void DisplayServer::Raise(int32 id) {
  fZOrder.erase(std::remove(fZOrder.begin(), fZOrder.end(), id), fZOrder.end());
  fZOrder.insert(fZOrder.begin(), id);
}

// Walks from the front and takes the first window that is visible on the current workspace.
// Workspace 2 gives the mask 1 << 2 = 4, and a window matches if that bit is among its own. The
// clamp keeps the shift within 32 bits.
int32 DisplayServer::WindowAt(BPoint screen) const {
  uint32 current = 1U << std::clamp(fWorkspace.load(), 0, 31);
  for (int32 id : fZOrder) {
    auto w = Find(id);
    if (!w) continue;
    const ServerWindow::State& st = w->fState;
    if (!st.shown || st.minimized || st.desktopHidden || st.subsetHidden ||
        (st.workspaces & current) == 0) {
      continue;
    }
    if (st.frame.Contains(screen)) return id;
  }
  return -1;
}

// ---- window commands ------------------------------------------------------------

std::shared_ptr<ServerWindow> DisplayServer::AddWindow(const BMessenger& target,
                                                       const ServerWindow::State& initial) {
  // The id is given out on the calling thread, so the caller can use it at once; its later
  // commands queue behind the one that adds the window. fState is filled in before that command is
  // queued, and after this belongs to the server thread.
  auto w = std::make_shared<ServerWindow>(fNextId.fetch_add(1), target);
  w->fState = initial;
  if (w->fState.workspaces == B_CURRENT_WORKSPACE) {
    w->fState.workspaces = 1U << std::clamp(fWorkspace.load(), 0, 31);
  }
  Run([this, w] {
    fWindows[w->Id()] = w;
    // A new window joins at the back; Show raises it.
    fZOrder.push_back(w->Id());
    CreateNative(*w);
  });
  return w;
}

void DisplayServer::CreateNative(ServerWindow& w) {
  ServerWindow::State& st = w.fState;
  BackendWindowSpec spec;
  spec.title = st.title;
  spec.frame = IntRect::FromRect(st.frame, fScale);
  spec.look = st.look;
  spec.feel = st.feel;
  spec.flags = st.flags;
  // An owner the server does not know is passed on as -1. If creation fails, `created` stays false
  // and later commands merely record their change in the state without calling the backend.
  spec.transientFor = Find(st.transientFor) ? st.transientFor : -1;
  st.created = fBackend->CreateWindow(w.Id(), spec);
  if (!st.created) return;
  ApplyLimits(w);
  if (!fIcon.pixels.empty()) fBackend->SetIcon(w.Id(), fIcon);
}

void DisplayServer::ApplyLimits(ServerWindow& w) {
  const ServerWindow::State& st = w.fState;
  // A frame's width is one less than the pixels it covers, hence the + 1: at scale 2, a width of
  // 99 becomes (99 + 1) * 2 = 200. Negative limits count as 0, which gives one logical pixel. The
  // cap is applied while the value is still a double, since a huge limit would not fit an int32.
  auto device = [this](float v) {
    double d = (std::floor(std::max(0.0F, v)) + 1.0) * fScale;
    return static_cast<int32>(std::min(d, static_cast<double>(Framebuffer::kMaxSide)));
  };
  int32 minW = device(st.minWidth);
  int32 minH = device(st.minHeight);
  int32 maxW = device(st.maxWidth);
  int32 maxH = device(st.maxHeight);
  if ((st.flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0) {
    minW = maxW = device(st.frame.Width());
  }
  if ((st.flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0) {
    minH = maxH = device(st.frame.Height());
  }
  fBackend->SetSizeLimits(w.Id(), minW, minH, maxW, maxH);
}

void DisplayServer::RemoveWindow(int32 id) {
  Run([this, id] {
    auto w = Find(id);
    if (!w) return;
    // The router is told while the window can still be found, before the native window and the map
    // entry go. A second removal of the same id ends at the Find above.
    fRouter->WindowRemoved(id);
    if (w->fState.created) fBackend->DestroyWindow(id);
    for (BMessage* m : w->fState.outbox)
      delete m;
    w->fState.outbox.clear();
    fWindows.erase(id);
    fZOrder.erase(std::remove(fZOrder.begin(), fZOrder.end(), id), fZOrder.end());
    // A dialog whose subset has gone shows on its own rather than stay hidden.
    for (auto& entry : fWindows) {
      std::vector<int32>& subset = entry.second->fState.subset;
      subset.erase(std::remove(subset.begin(), subset.end(), id), subset.end());
      if (entry.second->fState.transientFor == id) {
        entry.second->fState.transientFor = -1;
        if (entry.second->fState.created) fBackend->SetTransientFor(entry.first, -1);
      }
    }
    UpdateSubsetVisibility();
  });
}

void DisplayServer::SetTitle(int32 id, const std::string& title) {
  Run([this, id, title] {
    if (auto w = Find(id)) {
      w->fState.title = title;
      if (w->fState.created) fBackend->SetTitle(id, title.c_str());
    }
  });
}

void DisplayServer::MoveTo(int32 id, BPoint leftTop) {
  Run([this, id, leftTop] {
    if (auto w = Find(id)) {
      w->fState.frame.OffsetTo(leftTop);
      IntRect d = IntRect::FromRect(w->fState.frame, fScale);
      if (w->fState.created) fBackend->MoveWindow(id, d.x0, d.y0);
    }
  });
}

void DisplayServer::ResizeTo(int32 id, float width, float height) {
  Run([this, id, width, height] {
    if (auto w = Find(id)) {
      BRect& f = w->fState.frame;
      f.right = f.left + width;
      f.bottom = f.top + height;
      IntRect d = IntRect::FromRect(f, fScale);
      if (w->fState.created) {
        // The limits come first: a window that may not be resized has its minimum and maximum
        // pinned to the frame, and the old ones would forbid the new size. ApplyLimits reads the
        // frame updated above.
        ApplyLimits(*w);
        fBackend->ResizeWindow(id, d.Width(), d.Height());
      }
    }
  });
}

void DisplayServer::SetSizeLimits(int32 id, float minW, float maxW, float minH, float maxH) {
  Run([this, id, minW, maxW, minH, maxH] {
    if (auto w = Find(id)) {
      ServerWindow::State& st = w->fState;
      st.minWidth = minW;
      st.maxWidth = maxW;
      st.minHeight = minH;
      st.maxHeight = maxH;
      if (st.created) ApplyLimits(*w);
    }
  });
}

void DisplayServer::SetLook(int32 id, window_look look, window_feel feel, uint32 flags) {
  Run([this, id, look, feel, flags] {
    auto w = Find(id);
    if (!w) return;
    ServerWindow::State& st = w->fState;
    bool changed = st.look != look || st.feel != feel || st.flags != flags;
    st.look = look;
    st.feel = feel;
    st.flags = flags;
    if (!st.created) return;
    // Desktops fix a window's kind when it is made: one not yet shown is
    // simply made again (a pop-up is set up this way before it opens).
    if (changed && !st.shown) {
      // The id stays the same, and CreateNative rebuilds the window from the recorded state,
      // including its limits and icon.
      fBackend->DestroyWindow(id);
      CreateNative(*w);
      return;
    }
    if (changed) fBackend->SetFlags(id, flags);
    ApplyLimits(*w);
  });
}

void DisplayServer::Show(int32 id, bool show) {
  Run([this, id, show] {
    auto w = Find(id);
    // Repeated calls change nothing, so showSerial grows only when a window really goes from
    // hidden to shown; the larger number was shown later.
    if (!w || w->fState.shown == show) return;
    w->fState.shown = show;
    if (show) {
      w->fState.showSerial = ++fShowSerial;
      Raise(id);
    }
    if (w->fState.created) fBackend->ShowWindow(id, show);
    if (show) MarkAllDirty(*w);
    UpdateSubsetVisibility();
  });
}

void DisplayServer::Minimize(int32 id, bool minimize) {
  Run([this, id, minimize] {
    auto w = Find(id);
    if (!w || w->fState.minimized == minimize) return;
    w->fState.minimized = minimize;
    if (w->fState.created) fBackend->MinimizeWindow(id, minimize);
    if (!minimize) MarkAllDirty(*w);
    UpdateSubsetVisibility();
  });
}

void DisplayServer::Activate(int32 id) {
  Run([this, id] {
    auto w = Find(id);
    if (w && w->fState.created) fBackend->ActivateWindow(id);
  });
}

void DisplayServer::SetWorkspaces(int32 id, uint32 workspaces) {
  Run([this, id, workspaces] {
    auto w = Find(id);
    if (!w) return;
    uint32 mask = workspaces == B_CURRENT_WORKSPACE ? (1U << std::clamp(fWorkspace.load(), 0, 31))
                                                    : workspaces;
    uint32 old = w->fState.workspaces;
    // The comparison uses the resolved mask, so asking for the current workspace when already
    // there sends no message. A move from workspace 1 to 3 reports old 2 and new 8.
    if (old == mask) return;
    w->fState.workspaces = mask;
    auto* m = new BMessage(B_WORKSPACES_CHANGED);
    m->AddInt64("when", system_time());
    m->AddInt32("old", static_cast<int32>(old));
    m->AddInt32("new", static_cast<int32>(mask));
    Post(*w, m, false);
  });
}

void DisplayServer::SetSubset(int32 id, int32 other, bool add) {
  Run([this, id, other, add] {
    auto w = Find(id);
    if (!w) return;
    std::vector<int32>& subset = w->fState.subset;
    auto it = std::find(subset.begin(), subset.end(), other);
    if (add && it == subset.end()) subset.push_back(other);
    if (!add && it != subset.end()) subset.erase(it);
    // A window shown for a subset is its first member's dialog, unless
    // it was made another's.
    ServerWindow::State& st = w->fState;
    if (add && st.transientFor < 0 && Find(other)) {
      st.transientFor = other;
      if (st.created) fBackend->SetTransientFor(id, other);
    } else if (!add && st.transientFor == other) {
      st.transientFor = subset.empty() ? -1 : subset.front();
      if (st.created) fBackend->SetTransientFor(id, st.transientFor);
    }
    UpdateSubsetVisibility();
  });
}

void DisplayServer::SetTransientFor(int32 id, int32 owner) {
  Run([this, id, owner] {
    auto w = Find(id);
    if (!w || owner == id) return;
    const int32 served = Find(owner) ? owner : -1;
    if (w->fState.transientFor == served) return;
    w->fState.transientFor = served;
    if (w->fState.created) fBackend->SetTransientFor(id, served);
  });
}

BackendFrameExtents DisplayServer::FrameExtents(int32 id) {
  auto extents = std::make_shared<BackendFrameExtents>();
  RunAndWait([this, id, extents] {
    auto w = Find(id);
    if (w && w->fState.created) *extents = fBackend->FrameExtents(id);
  });
  return *extents;
}

void DisplayServer::SetIcon(const BackendIcon& icon) {
  Run([this, icon] {
    fIcon = icon;
    for (auto& entry : fWindows) {
      if (entry.second->fState.created) fBackend->SetIcon(entry.first, fIcon);
    }
  });
}

// Has to run after any change to what is shown, minimised or in a subset. With subset {2, 3},
// where 2 is minimised and 3 hidden, the dialog is hidden; restoring 2 brings it back, raised and
// fully repainted. An empty subset hides nothing.
void DisplayServer::UpdateSubsetVisibility() {
  for (auto& entry : fWindows) {
    ServerWindow& w = *entry.second;
    ServerWindow::State& st = w.fState;
    bool subsetFeel =
        st.feel == B_MODAL_SUBSET_WINDOW_FEEL || st.feel == B_FLOATING_SUBSET_WINDOW_FEEL;
    bool hide = subsetFeel && st.shown && !st.subset.empty();
    for (size_t i = 0; hide && i < st.subset.size(); i++) {
      auto member = Find(st.subset[i]);
      if (member && member->fState.shown && !member->fState.minimized) hide = false;
    }
    if (hide == st.subsetHidden) continue;
    st.subsetHidden = hide;
    // A window that is not shown has its mark reset without a backend call. When it is shown
    // again, the decision is made afresh and the backend hears of it if it must stay hidden.
    if (!st.shown) continue;
    if (st.created) fBackend->ShowWindow(w.Id(), !hide);
    if (!hide) {
      Raise(w.Id());
      MarkAllDirty(w);
    }
  }
}

void DisplayServer::StartDrag(int32 id, const BMessage& message, BPoint offset, BRect outline,
                              const BMessenger& replyTo) {
  // The command runs after this call has returned, when the caller's message may be gone, so it
  // carries its own copy.
  auto copy = std::make_shared<BMessage>(message);
  Run([this, id, copy, offset, outline, replyTo] {
    fRouter->StartDrag(id, *copy, offset, outline, replyTo);
  });
}

void DisplayServer::TakeMouse(int32 id) {
  Run([this, id] { fRouter->TakeMouse(id); });
}

void DisplayServer::GrabInput(int32 id) {
  RunAndWait([this, id] { fRouter->Grab(id); });
}

void DisplayServer::Beep() {
  Run([this] { fBackend->Beep(); });
}

void DisplayServer::SetClipboardText(const std::string& text) {
  Run([this, text] { fBackend->SetClipboardText(text); });
}

bool DisplayServer::GetClipboardText(std::string* text) {
  auto got = std::make_shared<std::pair<bool, std::string>>(false, std::string());
  RunAndWait([this, got] { got->first = fBackend->GetClipboardText(&got->second); });
  // On failure *text keeps what it held. Text set earlier by the same thread is seen here, as both
  // calls go through the same queue in order.
  if (got->first) *text = got->second;
  return got->first;
}
