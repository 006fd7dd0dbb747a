// The display server: one thread that owns the backend. Windows hand it
// work (Run), and what they drew (QueuePresent); it hands them input and
// desktop events as messages, never waiting on a window. Presents are
// coalesced: a window queued once stays queued once, its dirty rectangle
// grows, and the server copies it when it gets to it.
#pragma once

#include "interface/private/DisplayBackend.h"
#include "interface/private/ServerWindow.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class EventRouter;

class DisplayServer {
 public:
  enum BackendKind { kDefaultBackend, kSDLBackend, kHeadlessBackend };
  struct Options {
    BackendKind kind = kDefaultBackend;
    int32 scale = 1;                             // headless only
    IntRect screen = IntRect(0, 0, 1280, 1024);  // headless only, device pixels
  };

  // Starts the server (once per process). B_ALREADY_RUNNING when it runs.
  static status_t Start(const Options& options, std::string* why);
  // The running server; without one, starts the default backend and falls
  // back to the headless one when no display can be opened.
  static DisplayServer* Get();
  static DisplayServer* Running();  // null when none runs
  static void Stop();
  // For a backend whose desktop connection broke, on the server thread: the
  // server stops, the application ends without asking (its unsaved work
  // kept), and this thread waits for the process to end. Never returns.
  [[noreturn]] static void DesktopLost();

  DisplayBackend& Backend() { return *fBackend; }
  int32 Scale() const { return fScale; }
  BRect ScreenFrame() const;  // logical coordinates
  int32 CurrentWorkspace() const { return fWorkspace.load(); }
  int32 CountWorkspaces() const { return fBackend->CountWorkspaces(); }
  uint32 Modifiers() const { return fModifiers.load(); }
  uint32 Buttons() const { return fButtons.load(); }  // the mouse buttons held

  // ---- for windows (any thread) ---------------------------------------------
  std::shared_ptr<ServerWindow> AddWindow(const BMessenger& target,
                                          const ServerWindow::State& initial);
  void RemoveWindow(int32 id);
  void Run(std::function<void()> command);
  // Runs the command on the server thread and waits for it. Not from the
  // server thread itself.
  void RunAndWait(std::function<void()> command);
  void QueuePresent(ServerWindow& window);
  // Presents the window at once and returns when it is on the screen.
  void PresentNow(int32 id);
  void Beep();
  // The desktop's clipboard as text; Get waits for the server (not from
  // the server thread's own commands).
  void SetClipboardText(const std::string& text);
  bool GetClipboardText(std::string* text);

  void SetTitle(int32 id, const std::string& title);
  void MoveTo(int32 id, BPoint leftTop);
  void ResizeTo(int32 id, float width, float height);  // content size, frame units
  void SetSizeLimits(int32 id, float minW, float maxW, float minH, float maxH);
  void SetLook(int32 id, window_look look, window_feel feel, uint32 flags);
  void Show(int32 id, bool show);
  void Minimize(int32 id, bool minimize);
  void Activate(int32 id);
  void SetWorkspaces(int32 id, uint32 workspaces);
  void SetSubset(int32 id, int32 other, bool add);
  // The window serves `owner` (-1: none), as its dialog.
  void SetTransientFor(int32 id, int32 owner);
  // What the desktop adds around the window, in device pixels. Waits for
  // the server (not from the server thread's own commands).
  BackendFrameExtents FrameExtents(int32 id);
  // The picture every window shows on the desktop, now and when made.
  void SetIcon(const BackendIcon& icon);
  // A drag from the window: the message goes to where the mouse is released.
  // `outline` (screen coordinates, may be invalid) follows the mouse.
  void StartDrag(int32 id, const BMessage& message, BPoint offset, BRect outline,
                 const BMessenger& replyTo);
  void TakeMouse(int32 id);
  // Sends all input to the window (-1 ends it); returns once in force.
  void GrabInput(int32 id);

  // ---- server thread only -----------------------------------------------------
  std::shared_ptr<ServerWindow> Find(int32 id) const;
  const std::map<int32, std::shared_ptr<ServerWindow>>& Windows() const { return fWindows; }
  // Posts a message to the window; a full port keeps it (and what follows)
  // in the window's outbox unless it may be dropped.
  // True when the message was sent or kept; it is the server's either way.
  bool Post(ServerWindow& window, BMessage* message, bool droppable);
  void MarkAllDirty(ServerWindow& window);
  void Raise(int32 id);
  // The front-most shown window whose content holds the point, or -1.
  int32 WindowAt(BPoint screen) const;
  void SetModifiers(uint32 m) { fModifiers.store(m); }
  void SetButtons(uint32 b) { fButtons.store(b); }
  void SetWorkspace(int32 current) { fWorkspace.store(current); }
  // A subset window shows only while a window of its subset does.
  void UpdateSubsetVisibility();

 private:
  DisplayServer(std::unique_ptr<DisplayBackend> backend);
  void ThreadMain(std::promise<status_t>* opened, std::string* why);
  void Loop();
  // The commands the threads asked for, then the presents queued until then.
  void RunCommandsAndPresents();
  IntRect PresentLocked(ServerWindow& w);
  void Present(ServerWindow& w);
  bigtime_t RunPulses();
  void FlushOutboxes(bool* pending);
  void CreateNative(ServerWindow& w);
  void ApplyLimits(ServerWindow& w);

  std::unique_ptr<DisplayBackend> fBackend;
  std::unique_ptr<EventRouter> fRouter;
  std::thread fThread;
  std::atomic<bool> fQuit{false};
  std::atomic<bool> fStopped{false};
  int32 fScale = 1;
  IntRect fScreen;
  std::atomic<int32> fWorkspace{0};
  std::atomic<int32> fWorkspaceCount{1};
  std::atomic<uint32> fModifiers{0};
  std::atomic<uint32> fButtons{0};

  std::mutex fQueueLock;  // guards the two lists below
  std::vector<std::function<void()>> fCommands;
  std::vector<int32> fPresentQueue;
  std::atomic<int32> fNextId{1};

  // Server thread only.
  std::vector<int32> fPresentWork;
  std::map<int32, std::shared_ptr<ServerWindow>> fWindows;
  std::vector<int32> fZOrder;  // front first
  BackendIcon fIcon;
  int64 fShowSerial = 0;
};
