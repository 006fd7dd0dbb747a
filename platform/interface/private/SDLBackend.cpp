#include "interface/private/SDLBackend.h"

#include "interface/InterfaceDefs.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/X11Clipboard.h"
#include "interface/private/X11Desktop.h"
#include "interface/private/X11Probe.h"
#include "kernel/OS.h"

#include <SDL.h>
// Last: it brings in Xlib's macros.
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Xlib calls this when the connection to the X server breaks (the server
// went, the session ended) and ends the process if it returns: the server
// stops instead and the application ends with its unsaved work kept. It
// runs on the server thread, the only one that talks to the X server, so
// the thread it parks holds nothing another thread waits for.
int LostXServer(void* /*display*/) { DisplayServer::DesktopLost(); }

// In the Xlib that SDL loaded, if it loaded one: the program does not link it.
void WatchForXServerLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using IOErrorHandler = int (*)(void*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set != nullptr) set(LostXServer);
  dlclose(xlib);
}

}  // namespace

int32 SDLBackend::DetectScale() {
  for (const char* name : {"COMBRIX_SCALE", "GDK_SCALE"}) {
    if (const char* value = std::getenv(name)) {
      int v = std::atoi(value);
      if (v >= 1 && v <= 4) return v;
    }
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    return std::clamp<int32>(static_cast<int32>(std::lround(ddpi / 96.0F)), 1, 4);
  }
  return 1;
}

status_t SDLBackend::Open(std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A desktop program leaves the screen saver alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Window pictures go straight to the desktop (X11 shared memory), not
  // through an OpenGL renderer that software-only desktops emulate slowly.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A desktop or nothing: without one SDL would quietly fall back to an
  // off-screen driver, and the program would run where nobody sees it.
  const char* drivers = std::getenv("SDL_VIDEODRIVER");
  if (drivers == nullptr) {
    bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    bool x11 = std::getenv("DISPLAY") != nullptr;
    if (!wayland && !x11) {
      if (error != nullptr) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return B_ERROR;
    }
    drivers = wayland && x11 ? "x11,wayland" : (wayland ? "wayland" : "x11");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  }
  const bool onX11 = std::getenv("DISPLAY") != nullptr && std::strstr(drivers, "x11") != nullptr;
  // Xlib writes to the X server's socket without asking the kernel to spare
  // the signal: once the server is gone, SIGPIPE would end the process before
  // the lost connection is reported and the unsaved work kept.
  struct sigaction previous = {};
  if (sigaction(SIGPIPE, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  // An X server refuses or drops connections for a moment while it starts or
  // resets (a bare server resets whenever its last client leaves), and a
  // loaded one may fail to answer in time: only a display that stays out of
  // reach is a failure.
  constexpr int kConnectAttempts = 6;
  constexpr bigtime_t kFirstRetryDelay = 50000;
  for (int attempt = 1;; attempt++) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) break;
    std::string why = SDL_GetError();
    if (onX11) {
      std::string problem;
      X11Probe::Outcome outcome = X11Probe::Connect(nullptr, &problem);
      if (outcome != X11Probe::kBadName && attempt < kConnectAttempts) {
        snooze(kFirstRetryDelay << (attempt - 1));
        continue;
      }
      why = "X display \"" + X11Probe::DisplayName() +
            "\": " + (outcome == X11Probe::kReachable ? why : problem);
    }
    if (error != nullptr) *error = why;
    return B_ERROR;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    if (error != nullptr) *error = "no video display";
    SDL_Quit();
    return B_ERROR;
  }
  WatchForXServerLoss();
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    fWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  fWakeEvent = SDL_RegisterEvents(1);
  fScale = DetectScale();
  SDL_StartTextInput();
  // Files from a file manager (text dropped is let go).
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  fOpen = true;
  std::lock_guard<std::mutex> lock(fPushLock);
  fAcceptPushes = true;
  return B_OK;
}

SDLBackend::SDLBackend() = default;

SDLBackend::~SDLBackend() {
  if (fWakeFd >= 0) close(fWakeFd);
}

void SDLBackend::Push(SDL_Event* event) {
  std::lock_guard<std::mutex> lock(fPushLock);
  if (fAcceptPushes) {
    SDL_PushEvent(event);
    if (fWakeFd >= 0) {
      const uint64_t one = 1;
      (void)!write(fWakeFd, &one, sizeof one);
    }
  } else if (event->type == fWakeEvent && event->user.code == 1) {
    delete static_cast<BackendEvent*>(event->user.data1);
  }
}

void SDLBackend::Close() {
  if (!fOpen) return;
  {
    std::lock_guard<std::mutex> lock(fPushLock);
    fAcceptPushes = false;
  }
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    for (auto& entry : fWindows)
      SDL_DestroyWindow(entry.second);
    fWindows.clear();
    fIds.clear();
  }
  fX11.reset();
  CloseBell();
  // No SDL_Quit: the server closes as the process ends, and SDL would
  // unload the desktop's libraries under whatever still holds their memory.
  fOpen = false;
}

IntRect SDLBackend::ScreenFrame() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) {
    return IntRect(0, 0, 1280, 1024);
  }
  return IntRect(r.x, r.y, r.x + r.w, r.y + r.h);
}

SDL_Window* SDLBackend::Find(int32 id) {
  std::lock_guard<std::mutex> lock(fMapLock);
  auto it = fWindows.find(id);
  return it != fWindows.end() ? it->second : nullptr;
}

int32 SDLBackend::IdFor(uint32 sdlWindowID) {
  std::lock_guard<std::mutex> lock(fMapLock);
  auto it = fIds.find(sdlWindowID);
  return it != fIds.end() ? it->second : -1;
}

uint32 SDLBackend::NativeWindowID(int32 id) {
  SDL_Window* w = Find(id);
  return w != nullptr ? SDL_GetWindowID(w) : 0;
}

bool SDLBackend::CreateWindow(int32 id, const BackendWindowSpec& spec) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  bool borderless = spec.look == B_NO_BORDER_WINDOW_LOOK || spec.look == B_BORDERED_WINDOW_LOOK;
  if (borderless) flags |= SDL_WINDOW_BORDERLESS;
  if ((spec.flags & B_NOT_RESIZABLE) == 0 && !borderless) flags |= SDL_WINDOW_RESIZABLE;
  if (borderless && (spec.flags & B_AVOID_FOCUS) != 0) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  }
  if (spec.feel == B_FLOATING_ALL_WINDOW_FEEL || spec.feel == B_MODAL_ALL_WINDOW_FEEL) {
    flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  }
  SDL_Window* w =
      SDL_CreateWindow(spec.title.c_str(), spec.frame.x0, spec.frame.y0,
                       std::max(1, spec.frame.Width()), std::max(1, spec.frame.Height()), flags);
  if (w == nullptr) return false;
  if (fX11 == nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      if (fWakeFd >= 0 && fDesktopFd < 0) fDesktopFd = ConnectionNumber(info.info.x11.display);
      fX11 = X11Desktop::Open(info.info.x11.display);
    }
  }
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    fWindows[id] = w;
    fIds[SDL_GetWindowID(w)] = id;
    fOurHide[id] = true;
    fDecorated[id] = !borderless;
    fEverShown[id] = false;
    fPlace[id] = spec.frame;
    fNormal[id] = spec.frame;
  }
  // Told before the window maps: managers fix a window's kind then.
  if (spec.transientFor >= 0) SetTransientFor(id, spec.transientFor);
  SetFlags(id, spec.flags);
  return true;
}

unsigned long SDLBackend::XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return 0;
  return info.info.x11.window;
}

void SDLBackend::SetTransientFor(int32 id, int32 owner) {
  SDL_Window* w = Find(id);
  if (w == nullptr || fX11 == nullptr) return;
  fX11->SetTransientFor(XWindowOf(w), owner >= 0 ? XWindowOf(Find(owner)) : 0);
}

void SDLBackend::SetFlags(int32 id, uint32 flags) {
  SDL_Window* w = Find(id);
  // SDL's own hints are what makes a borderless window one: ours would
  // give it a frame.
  if (w == nullptr || fX11 == nullptr || (SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) != 0)
    return;
  fX11->SetAllowedActions(XWindowOf(w), flags);
}

BackendFrameExtents SDLBackend::FrameExtents(int32 id) {
  SDL_Window* w = Find(id);
  bool decorated = false;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    auto it = fDecorated.find(id);
    decorated = it != fDecorated.end() && it->second;
  }
  if (w == nullptr || !decorated) return BackendFrameExtents();
  if (fX11 != nullptr) return fX11->FrameExtents(XWindowOf(w));
  BackendFrameExtents extents;
  if (SDL_GetWindowBordersSize(w, &extents.top, &extents.left, &extents.bottom, &extents.right) !=
      0)
    return BackendFrameExtents();
  return extents;
}

void SDLBackend::SetIcon(int32 id, const BackendIcon& icon) {
  SDL_Window* w = Find(id);
  if (w == nullptr || icon.pixels.empty()) return;
  // SDL copies the pixels into the window's _NET_WM_ICON (or the desktop's own form).
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32*>(icon.pixels.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(w, surface);
  SDL_FreeSurface(surface);
}

void SDLBackend::DestroyWindow(int32 id) {
  SDL_Window* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    auto it = fWindows.find(id);
    if (it == fWindows.end()) return;
    w = it->second;
    fIds.erase(SDL_GetWindowID(w));
    fWindows.erase(it);
    fOurHide.erase(id);
    fDecorated.erase(id);
    fEverShown.erase(id);
    fPlace.erase(id);
    fNormal.erase(id);
    fUnmaximizing.erase(id);
  }
  SDL_DestroyWindow(w);
}

void SDLBackend::SetTitle(int32 id, const char* title) {
  if (SDL_Window* w = Find(id)) SDL_SetWindowTitle(w, title != nullptr ? title : "");
}

void SDLBackend::MoveWindow(int32 id, int32 x, int32 y) {
  bool decorated = false;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    fPlace[id] = IntRect(x, y, x + 1, y + 1);
    decorated = fDecorated[id];
  }
  SDL_Window* w = Find(id);
  if (w == nullptr) return;
  // SDL takes the frame off only once it has heard what the manager adds,
  // which may be later: the frame goes where it leaves the content at (x, y).
  if (fX11 != nullptr && decorated) {
    const BackendFrameExtents extents = FrameExtents(id);
    if (extents.left != 0 || extents.top != 0) {
      fX11->PlaceForFrame(XWindowOf(w), x, y, extents);
      return;
    }
  }
  SDL_SetWindowPosition(w, x, y);
}

void SDLBackend::ResizeWindow(int32 id, int32 width, int32 height) {
  if (SDL_Window* w = Find(id)) SDL_SetWindowSize(w, std::max(1, width), std::max(1, height));
}

void SDLBackend::SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                               int32 maxHeight) {
  if (SDL_Window* w = Find(id)) {
    // SDL refuses a minimum above the current maximum and a maximum below the
    // current minimum, so the old minimum is lifted first: otherwise a fixed-size
    // window made larger keeps its old limits and its old size.
    minWidth = std::max(1, minWidth);
    minHeight = std::max(1, minHeight);
    SDL_SetWindowMinimumSize(w, 1, 1);
    SDL_SetWindowMaximumSize(w, std::max(minWidth, maxWidth), std::max(minHeight, maxHeight));
    SDL_SetWindowMinimumSize(w, minWidth, minHeight);
  }
}

void SDLBackend::ShowWindow(int32 id, bool show) {
  SDL_Window* w = Find(id);
  if (w == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    fOurHide[id] = !show;
  }
  if (show && fX11 != nullptr) {
    bool first = false;
    IntRect place;
    {
      std::lock_guard<std::mutex> lock(fMapLock);
      first = !fEverShown[id];
      fEverShown[id] = true;
      place = fPlace[id];
    }
    // A window manager puts the frame, not the content, where the window
    // was asked to go: the content is kept where the program put it. (SDL's
    // own idea of the place is off once the manager said what it adds.)
    if (first && (SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) == 0) {
      fX11->PlaceForFrame(XWindowOf(w), place.x0, place.y0, FrameExtents(id));
    }
  }
  if (show) {
    // A pop-up (a menu) shows without taking the focus from its owner;
    // without a window manager SDL hands it the focus, so it goes back.
    bool popUp = (SDL_GetWindowFlags(w) & SDL_WINDOW_POPUP_MENU) != 0;
    SDL_Window* focused = popUp ? SDL_GetKeyboardFocus() : nullptr;
    SDL_ShowWindow(w);
    if (focused != nullptr && focused != w) SDL_SetWindowInputFocus(focused);
  } else {
    SDL_HideWindow(w);
  }
}

void SDLBackend::MinimizeWindow(int32 id, bool minimize) {
  if (SDL_Window* w = Find(id)) {
    if (minimize) {
      SDL_MinimizeWindow(w);
    } else {
      SDL_RestoreWindow(w);
    }
  }
}

void SDLBackend::ActivateWindow(int32 id) {
  if (SDL_Window* w = Find(id)) {
    if ((SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(w);
    SDL_RaiseWindow(w);
  }
}

void SDLBackend::Present(int32 id, const Framebuffer& fb, const IntRect& dirty) {
  SDL_Window* w = Find(id);
  if (w == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (surface == nullptr) return;
  IntRect area = dirty.Intersect(fb.Bounds()).Intersect(IntRect(0, 0, surface->w, surface->h));
  if (area.IsEmpty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  auto* dst = static_cast<uint8*>(surface->pixels) +
              static_cast<ptrdiff_t>(area.y0) * surface->pitch +
              static_cast<ptrdiff_t>(area.x0) * surface->format->BytesPerPixel;
  const uint32* src = fb.Bits() + static_cast<size_t>(area.y0) * fb.Stride() + area.x0;
  Uint32 format = surface->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    for (int32 y = 0; y < area.Height(); y++) {
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * surface->pitch,
                  src + static_cast<size_t>(y) * fb.Stride(),
                  static_cast<size_t>(area.Width()) * 4);
    }
  } else {
    SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_ARGB8888, src, fb.Stride() * 4,
                      format, dst, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SDLBackend::FinishPresent(int32 id, const IntRect& dirty) {
  SDL_Window* w = Find(id);
  if (w == nullptr || dirty.IsEmpty()) return;
  SDL_Rect r{dirty.x0, dirty.y0, dirty.Width(), dirty.Height()};
  SDL_UpdateWindowSurfaceRects(w, &r, 1);
}

void SDLBackend::Wake() {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = fWakeEvent;
  Push(&e);
}

void SDLBackend::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
  fClipboardOurs = true;
}

bool SDLBackend::GetClipboardText(std::string* text) {
  text->clear();
  // On X11 another program's text is read whole, however large (SDL takes
  // a text in pieces for none). SDL hears when another program takes the
  // clipboard; until then it reads its own, in order with its own writes.
  if (fWakeFd >= 0) {
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_CLIPBOARDUPDATE)) fClipboardOurs = false;
    if (!fClipboardOurs) return X11Clipboard::Read(text, [] { SDL_PumpEvents(); });
  }
  if (!SDL_HasClipboardText()) return true;
  char* got = SDL_GetClipboardText();
  if (got == nullptr) return false;
  *text = got;
  SDL_free(got);
  return true;
}
