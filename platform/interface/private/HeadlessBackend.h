// A desktop without a screen. Windows are records; what they show is their
// framebuffer. It plays the window manager's part: it gives focus to shown
// windows and to clicked ones, passes it on when the focused window hides
// or minimizes, clamps user resizing to size limits, and keeps workspaces.
// Tests feed it input through InjectForTest.
#pragma once

#include "interface/private/DisplayBackend.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class HeadlessBackend : public DisplayBackend {
 public:
  HeadlessBackend(int32 scale, IntRect screen);

  const char* Name() const override { return "headless"; }
  status_t Open(std::string* error) override;
  void Close() override;

  int32 Scale() override { return fScale; }
  IntRect ScreenFrame() override { return fScreen; }
  int32 CountWorkspaces() override;
  int32 CurrentWorkspace() override;

  bool CreateWindow(int32 id, const BackendWindowSpec& spec) override;
  void DestroyWindow(int32 id) override;
  void SetTitle(int32 id, const char* title) override;
  void MoveWindow(int32 id, int32 x, int32 y) override;
  void ResizeWindow(int32 id, int32 width, int32 height) override;
  void SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                     int32 maxHeight) override;
  void ShowWindow(int32 id, bool show) override;
  void MinimizeWindow(int32 id, bool minimize) override;
  void ActivateWindow(int32 id) override;
  void SetTransientFor(int32 id, int32 owner) override;
  BackendFrameExtents FrameExtents(int32 id) override;
  void SetIcon(int32 id, const BackendIcon& icon) override;
  void Present(int32 id, const Framebuffer& fb, const IntRect& dirty) override;

  bool WaitEvent(BackendEvent* event, bigtime_t timeout) override;
  void Wake() override;
  void Beep() override;
  void SetClipboardText(const std::string& text) override { fClipboard = text; }
  bool GetClipboardText(std::string* text) override {
    *text = fClipboard;
    return true;
  }

  void InjectForTest(const BackendEvent& event) override;

  int64 BeepCount() const { return fBeeps.load(); }
  // Server thread: whether the window is shown and not minimized.
  bool IsOnScreen(int32 id) const {
    auto it = fWindows.find(id);
    return it != fWindows.end() && it->second.shown && !it->second.minimized;
  }

  // What the last presents put on the "screen" of a window: false outside it.
  bool ScreenPixel(int32 id, int32 x, int32 y, uint32* pixel);
  void SwitchWorkspace(int32 workspace) override;
  void SetWorkspaceCount(int32 count) override;

  // Server thread: what the stand-in window manager adds around every
  // window with a border (by default nothing), the window a window serves
  // (-1: none), and the picture it was given (null: none).
  void SetDecoratorExtents(const BackendFrameExtents& extents) { fExtents = extents; }
  int32 TransientFor(int32 id) const {
    auto it = fWindows.find(id);
    return it != fWindows.end() ? it->second.spec.transientFor : -1;
  }
  const BackendIcon* Icon(int32 id) const {
    auto it = fWindows.find(id);
    return it != fWindows.end() && !it->second.icon.pixels.empty() ? &it->second.icon : nullptr;
  }

 private:
  struct Window {
    BackendWindowSpec spec;
    bool shown = false;
    bool minimized = false;
    int32 minWidth = 1;
    int32 minHeight = 1;
    int32 maxWidth = 1 << 20;
    int32 maxHeight = 1 << 20;
    BackendIcon icon;
  };

  // Server thread only: turns one incoming event into what a desktop
  // would report, in order, onto fReady.
  void Interpret(const BackendEvent& event);
  void Focus(int32 id);
  void FocusNext(int32 leaving);
  bool Focusable(int32 id) const;
  void Emit(BackendEvent::Type type, int32 id);

  const int32 fScale;
  const IntRect fScreen;

  struct Screen {
    std::vector<uint32> pixels;
    int32 width = 0;
    int32 height = 0;
  };

  std::mutex fLock;  // guards the incoming queue, the wake flag, workspaces, screens
  std::condition_variable fCondition;
  std::deque<BackendEvent> fIncoming;
  bool fWoken = false;
  int32 fWorkspace = 0;
  int32 fWorkspaceCount = 4;
  std::map<int32, Screen> fScreens;
  std::atomic<int64> fBeeps{0};

  // Server thread only.
  std::deque<BackendEvent> fReady;
  std::map<int32, Window> fWindows;
  std::vector<int32> fFocusHistory;  // most recent last
  int32 fFocused = -1;
  std::string fClipboard;  // the desktop's, standing in for other programs
  BackendFrameExtents fExtents;
};
