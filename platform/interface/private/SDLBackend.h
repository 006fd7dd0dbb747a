// The desktop through SDL2: real windows on X11 or Wayland. Every SDL call
// but SDL_PushEvent happens on the server thread, and on X11 that thread
// alone talks to the X server (see NextEvent).
#pragma once

#include "interface/private/DisplayBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
class X11Desktop;

class SDLBackend : public DisplayBackend {
 public:
  SDLBackend();
  ~SDLBackend() override;

  const char* Name() const override { return "SDL"; }
  status_t Open(std::string* error) override;
  void Close() override;

  int32 Scale() override { return fScale; }
  IntRect ScreenFrame() override;
  int32 CountWorkspaces() override { return 1; }
  int32 CurrentWorkspace() override { return 0; }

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
  void SetFlags(int32 id, uint32 flags) override;
  BackendFrameExtents FrameExtents(int32 id) override;
  void SetIcon(int32 id, const BackendIcon& icon) override;
  void Present(int32 id, const Framebuffer& fb, const IntRect& dirty) override;
  void FinishPresent(int32 id, const IntRect& dirty) override;

  bool WaitEvent(BackendEvent* event, bigtime_t timeout) override;
  void Wake() override;
  void Beep() override;
  void SetClipboardText(const std::string& text) override;
  bool GetClipboardText(std::string* text) override;

  void InjectForTest(const BackendEvent& event) override;

  // The SDL window id of one of ours (0 when there is none), for tests that
  // push SDL events of their own.
  uint32 NativeWindowID(int32 id);
  // Its X11 id (0 when there is none or off X11), for tests that read what
  // the desktop was told.
  unsigned long NativeXWindow(int32 id) { return XWindowOf(Find(id)); }

 private:
  SDL_Window* Find(int32 id);
  int32 IdFor(uint32 sdlWindowID);
  // The next SDL event, waiting until `deadline` (SDL ticks in microseconds,
  // or B_INFINITE_TIMEOUT) at most; false when none came.
  bool NextEvent(SDL_Event* sdl, bigtime_t deadline);
  // False when the SDL event means nothing to the server.
  bool Translate(const SDL_Event& sdl, BackendEvent* event);
  void TranslateKey(const SDL_Event& sdl, BackendEvent* event, bool* produced);
  bool TranslateDrop(const SDL_Event& sdl, BackendEvent* event);
  // The buttons held for us whose release SDL never reported, on a move.
  uint32 UnseenRelease(const SDL_Event& sdl);
  // A release SDL reports for no window: where the pointer left ours.
  void ReleasePastEdge(BackendEvent* event);
  // The pointer left a window of ours: a move to where it is now.
  bool PointerLeft(BackendEvent* event);
  static int32 DetectScale();
  // A window the desktop maximised goes back and asks to zoom instead;
  // false when that was asked already.
  bool Unmaximize(BackendEvent* event);
  // Follows a window's place and size while the desktop has not maximised it.
  void KeepNormal(const BackendEvent& event);
  // The window's X11 id, 0 off X11.
  unsigned long XWindowOf(SDL_Window* window);

  // Pushes into SDL's queue (any thread) against SDL_Quit.
  void Push(SDL_Event* event);

  int32 fScale = 1;
  bool fOpen = false;
  std::mutex fPushLock;
  bool fAcceptPushes = false;  // guarded by fPushLock
  uint32 fWakeEvent = 0;
  int fWakeFd = -1;     // on X11: an eventfd that ends the server's wait; set before pushes
  int fDesktopFd = -1;  // on X11: SDL's connection, known once a window is made
  uint32 fButtons = 0;
  BackendEvent fLastMouse;  // the last mouse event on a window of ours
  BackendEvent fFollowing;  // an event Translate made, still to report
  bool fHasFollowing = false;
  int32 fPendingKey = -1;  // a key whose text is still to come
  uint32 fPendingModifiers = 0;
  std::vector<std::string> fDropped;  // the files of a drop still coming in
  bool fClipboardOurs = false;        // no other program took it since we set it
  // The bell's audio device, open only while a tone plays (SDLBackendBell.cpp).
  void CloseBell();
  void BellMayHaveEnded();
  static uint32 BellTimer(uint32 interval, void* backend);
  static constexpr int32 kBellCheck = 2;  // the wake event's code that calls BellMayHaveEnded
  uint32 fAudioDevice = 0;
  int fBellTimer = 0;
  uint64 fBellEnds = 0;  // SDL ticks in ms

  mutable std::mutex fMapLock;  // the maps are read by InjectForTest
  std::map<int32, SDL_Window*> fWindows;
  std::map<uint32, int32> fIds;
  std::map<int32, bool> fOurHide;  // hidden by us, not by the desktop
  std::map<int32, bool> fDecorated;
  std::map<int32, bool> fEverShown;
  std::map<int32, IntRect> fPlace;      // where the program last put the content
  std::map<int32, IntRect> fNormal;     // the content while not maximised
  std::map<int32, bool> fUnmaximizing;  // asked the desktop to restore it
  std::unique_ptr<X11Desktop> fX11;     // on X11 once a window is made
};
