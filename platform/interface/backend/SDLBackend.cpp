/*
 * Connects the display server to the desktop through SDL: it opens native windows, copies finished
 * pictures into them and turns SDL events into BackendEvents. Windows are known by the server's
 * ids, and two maps under fMapLock lead from an id to its SDL window and from SDL's window number
 * back to the id. Open must succeed before the rest is used. WaitEvent then pulls events and
 * passes them through Translate, which drops what the server has no use for. Wake and
 * InjectForTest feed the same queue through Push, which Open enables and Close disables under
 * fPushLock.
 */
#include "interface/backend/SDLBackend.h"

#include "interface/InterfaceDefs.h"
#include "kernel/OS.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Each key sets a general bit and a sided one, so callers can test for either. Right Shift gives
// B_SHIFT_KEY | B_RIGHT_SHIFT_KEY. KMOD_GUI covers both sides but is reported as the left option
// key.
uint32 ModifiersFrom(SDL_Keymod mod) {
  uint32 m = 0;
  if ((mod & KMOD_LSHIFT) != 0) m |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
  if ((mod & KMOD_RSHIFT) != 0) m |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
  // Ctrl is the command key on this desktop; Alt plays control's part.
  if ((mod & KMOD_LCTRL) != 0) m |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
  if ((mod & KMOD_RCTRL) != 0) m |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
  if ((mod & KMOD_LALT) != 0) m |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
  if ((mod & KMOD_RALT) != 0) m |= B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
  if ((mod & KMOD_GUI) != 0) m |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
  if ((mod & KMOD_CAPS) != 0) m |= B_CAPS_LOCK;
  if ((mod & KMOD_NUM) != 0) m |= B_NUM_LOCK;
  return m;
}

// Buttons beyond the first three give 0, which Translate takes as a reason to drop the event.
uint32 ButtonBit(uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return B_PRIMARY_MOUSE_BUTTON;
    case SDL_BUTTON_RIGHT:
      return B_SECONDARY_MOUSE_BUTTON;
    case SDL_BUTTON_MIDDLE:
      return B_TERTIARY_MOUSE_BUTTON;
    default:
      return 0;
  }
}

// The reverse of ButtonBit for injected events. If several bits are set, secondary wins over
// tertiary, and anything else counts as the left button.
uint8 SDLButtonFor(uint32 bit) {
  if ((bit & B_SECONDARY_MOUSE_BUTTON) != 0) return SDL_BUTTON_RIGHT;
  if ((bit & B_TERTIARY_MOUSE_BUTTON) != 0) return SDL_BUTTON_MIDDLE;
  return SDL_BUTTON_LEFT;
}

// The single byte of a key that has no text of its own, or 0.
char SpecialByte(SDL_Keycode key, int32* code) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return B_ENTER;
    case SDLK_BACKSPACE:
      return B_BACKSPACE;
    case SDLK_TAB:
      return B_TAB;
    case SDLK_ESCAPE:
      return B_ESCAPE;
    case SDLK_DELETE:
      return B_DELETE;
    case SDLK_LEFT:
      return B_LEFT_ARROW;
    case SDLK_RIGHT:
      return B_RIGHT_ARROW;
    case SDLK_UP:
      return B_UP_ARROW;
    case SDLK_DOWN:
      return B_DOWN_ARROW;
    case SDLK_HOME:
      return B_HOME;
    case SDLK_END:
      return B_END;
    case SDLK_PAGEUP:
      return B_PAGE_UP;
    case SDLK_PAGEDOWN:
      return B_PAGE_DOWN;
    case SDLK_INSERT:
      return B_INSERT;
    default:
      break;
  }
  // Function keys share one byte, so the key code tells them apart: F3 gives B_FUNCTION_KEY with
  // *code set to B_F1_KEY + 2. For other keys *code keeps the scancode the caller put there.
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    *code = B_F1_KEY + (key - SDLK_F1);
    return B_FUNCTION_KEY;
  }
  return 0;
}

// The reverse of SpecialByte for injected keys. Other bytes pass through as their own keycode,
// since SDL uses the character value for printable ASCII keys. The cast through unsigned char
// keeps bytes of 0x80 and above from turning negative.
SDL_Keycode KeycodeForByte(char byte) {
  switch (byte) {
    case B_ENTER:
      return SDLK_RETURN;
    case B_BACKSPACE:
      return SDLK_BACKSPACE;
    case B_TAB:
      return SDLK_TAB;
    case B_ESCAPE:
      return SDLK_ESCAPE;
    case B_DELETE:
      return SDLK_DELETE;
    case B_LEFT_ARROW:
      return SDLK_LEFT;
    case B_RIGHT_ARROW:
      return SDLK_RIGHT;
    case B_UP_ARROW:
      return SDLK_UP;
    case B_DOWN_ARROW:
      return SDLK_DOWN;
    case B_HOME:
      return SDLK_HOME;
    case B_END:
      return SDLK_END;
    case B_PAGE_UP:
      return SDLK_PAGEUP;
    case B_PAGE_DOWN:
      return SDLK_PAGEDOWN;
    default:
      return static_cast<SDL_Keycode>(static_cast<unsigned char>(byte));
  }
}

// Uses the left-hand keys because TranslateKey counts only the left Alt as part of a chord; the
// right one would be taken for AltGr.
SDL_Keymod KeymodFrom(uint32 m) {
  int mod = KMOD_NONE;
  if ((m & B_SHIFT_KEY) != 0) mod |= KMOD_LSHIFT;
  if ((m & B_COMMAND_KEY) != 0) mod |= KMOD_LCTRL;
  if ((m & B_CONTROL_KEY) != 0) mod |= KMOD_LALT;
  return static_cast<SDL_Keymod>(mod);
}

}  // namespace

// The environment comes first, then the first display's density, then 1. A variable that is not a
// number, or is outside 1 to 4, is passed over rather than clamped, and the next source is tried.
int32 SDLBackend::DetectScale() {
  for (const char* name : {"COMBRIX_SCALE", "GDK_SCALE"}) {
    if (const char* value = std::getenv(name)) {
      int v = std::atoi(value);
      if (v >= 1 && v <= 4) return v;
    }
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    // Rounds to the nearest whole scale with 96 dpi as 1: 120 dpi is 1.25 and gives 1, while 144
    // dpi is 1.5 and gives 2.
    return std::clamp<int32>(static_cast<int32>(std::lround(ddpi / 96.0F)), 1, 4);
  }
  return 1;
}

status_t SDLBackend::Open(std::string* error) {
  // The hints are set before SDL_Init because the video driver reads several of them as it starts.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the last window must not raise SDL_QUIT by itself; the server hears of a close request
  // and decides what follows.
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
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  // A driver named in the environment is taken as it is, even an off-screen one, and the desktop
  // check is skipped.
  if (!chosen) {
    bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    bool x11 = std::getenv("DISPLAY") != nullptr;
    if (!wayland && !x11) {
      if (error != nullptr) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return B_ERROR;
    }
    // With both desktops on offer, X11 is tried first and Wayland is the fallback.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x11 ? "x11,wayland" : (wayland ? "wayland" : "x11"));
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error != nullptr) *error = SDL_GetError();
    return B_ERROR;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    if (error != nullptr) *error = "no video display";
    SDL_Quit();
    return B_ERROR;
  }
  // Reserves one event type for this class. WaitEvent tells its two uses apart by user.code: 0 is
  // a plain wake-up, 1 carries a BackendEvent.
  fWakeEvent = SDL_RegisterEvents(1);
  fScale = DetectScale();
  SDL_StartTextInput();
  fOpen = true;
  // Pushes are accepted last, once SDL is running and fWakeEvent has its value. Until then Push
  // discards what it is given.
  std::lock_guard<std::mutex> lock(fPushLock);
  fAcceptPushes = true;
  return B_OK;
}

// The lock is held during SDL_PushEvent, so once Close has cleared the flag no push is still under
// way.
void SDLBackend::Push(SDL_Event* event) {
  std::lock_guard<std::mutex> lock(fPushLock);
  if (fAcceptPushes) {
    SDL_PushEvent(event);
  } else if (event->type == fWakeEvent && event->user.code == 1) {
    // An injected event owns a heap copy that WaitEvent would normally free. As this one never
    // reaches the queue, it is freed here.
    delete static_cast<BackendEvent*>(event->user.data1);
  }
}

void SDLBackend::Close() {
  if (!fOpen) return;
  {
    // Pushes stop before anything is torn down. The lock is released again before fMapLock is
    // taken, so the two are never held together here.
    std::lock_guard<std::mutex> lock(fPushLock);
    fAcceptPushes = false;
  }
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    for (auto& entry : fWindows) SDL_DestroyWindow(entry.second);
    fWindows.clear();
    fIds.clear();
  }
  if (fAudioDevice != 0) SDL_CloseAudioDevice(fAudioDevice);
  // No SDL_Quit: the server closes as the process ends, and SDL would
  // unload the desktop's libraries under whatever still holds their memory.
  fOpen = false;
}

// Prefers the usable area, without panels and docks, then the full display, then a fixed size. The
// right and bottom edges are exclusive: a 1920 wide display at x 0 gives x1 = 1920.
IntRect SDLBackend::ScreenFrame() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) {
    return IntRect(0, 0, 1280, 1024);
  }
  return IntRect(r.x, r.y, r.x + r.w, r.y + r.h);
}

// Gives null for an unknown id, which callers treat as nothing to do. The lock covers the lookup
// only, so the pointer is good just as long as the window is not destroyed meanwhile.
SDL_Window* SDLBackend::Find(int32 id) {
  std::lock_guard<std::mutex> lock(fMapLock);
  auto it = fWindows.find(id);
  return it != fWindows.end() ? it->second : nullptr;
}

// Gives -1 for a window that is not ours or already gone; Translate drops window events with that
// id.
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
  // Windows start hidden and appear on the first ShowWindow, so title, limits and position can be
  // set before anyone sees them.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  bool borderless = spec.look == B_NO_BORDER_WINDOW_LOOK || spec.look == B_BORDERED_WINDOW_LOOK;
  if (borderless) flags |= SDL_WINDOW_BORDERLESS;
  // A borderless window has no frame to drag, so it is never made resizable, whatever its flags
  // say.
  if ((spec.flags & B_NOT_RESIZABLE) == 0 && !borderless) flags |= SDL_WINDOW_RESIZABLE;
  // Borderless windows that avoid focus, such as menus, become popups, which the window manager
  // leaves undecorated and off the taskbar.
  if (borderless && (spec.flags & B_AVOID_FOCUS) != 0) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  }
  if (spec.feel == B_FLOATING_ALL_WINDOW_FEEL || spec.feel == B_MODAL_ALL_WINDOW_FEEL) {
    flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  }
  SDL_Window* w = SDL_CreateWindow(spec.title.c_str(), spec.frame.x0, spec.frame.y0,
                                   std::max(1, spec.frame.Width()), std::max(1, spec.frame.Height()),
                                   flags);
  if (w == nullptr) return false;
  std::lock_guard<std::mutex> lock(fMapLock);
  fWindows[id] = w;
  fIds[SDL_GetWindowID(w)] = id;
  // The window begins hidden by our own doing, so Translate does not report that state as the
  // desktop's.
  fOurHide[id] = true;
  return true;
}

void SDLBackend::DestroyWindow(int32 id) {
  SDL_Window* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    auto it = fWindows.find(id);
    if (it == fWindows.end()) return;
    w = it->second;
    // The SDL number is read while the window still exists. With both map entries gone, events
    // still queued for it resolve to -1 and are dropped.
    fIds.erase(SDL_GetWindowID(w));
    fWindows.erase(it);
    fOurHide.erase(id);
  }
  // Destroyed outside the lock, since the SDL call may take time and the maps no longer refer to
  // the window.
  SDL_DestroyWindow(w);
}

void SDLBackend::SetTitle(int32 id, const char* title) {
  if (SDL_Window* w = Find(id)) SDL_SetWindowTitle(w, title != nullptr ? title : "");
}

void SDLBackend::MoveWindow(int32 id, int32 x, int32 y) {
  if (SDL_Window* w = Find(id)) SDL_SetWindowPosition(w, x, y);
}

void SDLBackend::ResizeWindow(int32 id, int32 width, int32 height) {
  if (SDL_Window* w = Find(id)) SDL_SetWindowSize(w, std::max(1, width), std::max(1, height));
}

void SDLBackend::SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                               int32 maxHeight) {
  if (SDL_Window* w = Find(id)) {
    SDL_SetWindowMinimumSize(w, std::max(1, minWidth), std::max(1, minHeight));
    // A maximum below the minimum is raised to it: a minimum width of 200 with a maximum of 100
    // fixes the width at 200.
    SDL_SetWindowMaximumSize(w, std::max(minWidth, maxWidth), std::max(minHeight, maxHeight));
  }
}

void SDLBackend::ShowWindow(int32 id, bool show) {
  SDL_Window* w = Find(id);
  if (w == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    // Recorded before the SDL call, because the shown or hidden event it causes is judged by this
    // value in Translate.
    fOurHide[id] = !show;
  }
  if (show) {
    SDL_ShowWindow(w);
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
    // Raising alone does not bring back a minimised window, so it is restored first.
    if ((SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(w);
    SDL_RaiseWindow(w);
  }
}

// Copies the dirty part of the framebuffer into the window's surface. Nothing appears on the
// screen until FinishPresent is called for the same area.
void SDLBackend::Present(int32 id, const Framebuffer& fb, const IntRect& dirty) {
  SDL_Window* w = Find(id);
  if (w == nullptr) return;
  // Fetched anew each time, because SDL invalidates the surface when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (surface == nullptr) return;
  // Clipped to both sizes, since framebuffer and surface can differ for a moment during a resize
  // and the copy must stay inside each.
  IntRect area = dirty.Intersect(fb.Bounds()).Intersect(IntRect(0, 0, surface->w, surface->h));
  if (area.IsEmpty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // The surface is addressed in bytes and the framebuffer in pixels. For x0 = 5, y0 = 10, a pitch
  // of 400 bytes and a stride of 100 pixels, dst moves 4020 bytes and src 1005 pixels, which is
  // the same place.
  auto* dst = static_cast<uint8*>(surface->pixels) +
              static_cast<ptrdiff_t>(area.y0) * surface->pitch +
              static_cast<ptrdiff_t>(area.x0) * surface->format->BytesPerPixel;
  const uint32* src = fb.Bits() + static_cast<size_t>(area.y0) * fb.Stride() + area.x0;
  Uint32 format = surface->format->format;
  // Both formats hold colour in the same 32-bit layout, the second ignoring the top byte, so rows
  // can be copied as they are. They go one at a time because the pitches may differ. Other formats
  // are converted by SDL.
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    for (int32 y = 0; y < area.Height(); y++) {
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * surface->pitch, src + static_cast<size_t>(y) * fb.Stride(),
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

// Fills in a key event and sets *produced when it can be reported at once. A key press that should
// make text is only remembered, and the SDL_TEXTINPUT that follows completes it in Translate.
void SDLBackend::TranslateKey(const SDL_Event& sdl, BackendEvent* e, bool* produced) {
  *produced = false;
  const SDL_Keysym& ks = sdl.key.keysym;
  uint32 mods = ModifiersFrom(static_cast<SDL_Keymod>(ks.mod));
  int32 code = ks.scancode;
  char special = SpecialByte(ks.sym, &code);
  e->window = IdFor(sdl.key.windowID);
  e->key = code;
  e->modifiers = mods;
  // No text event follows a release, so the byte comes from the keycode. Keys outside ASCII that
  // have no special byte give no key-up.
  if (sdl.type == SDL_KEYUP) {
    e->type = BackendEvent::kKeyUp;
    if (special != 0) {
      e->bytes[0] = special;
    } else if (ks.sym > 0 && ks.sym < 0x80) {
      e->bytes[0] = static_cast<char>(ks.sym);
    } else {
      return;
    }
    *produced = true;
    return;
  }
  e->type = BackendEvent::kKeyDown;
  // Ctrl and the left Alt make chords; AltGr (right Alt) makes text.
  bool shortcut = (ks.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
  if (special != 0) {
    e->bytes[0] = special;
    *produced = true;
  } else if (shortcut && ks.sym > 0 && ks.sym < 0x80) {
    // No text comes for a chord; the key's own character stands for it.
    e->bytes[0] = static_cast<char>(ks.sym);
    *produced = true;
  } else {
    // Code and modifiers are kept together, because the modifiers may have changed by the time the
    // text arrives.
    fPendingKey = code;  // its text follows as SDL_TEXTINPUT
    fPendingModifiers = mods;
  }
}

bool SDLBackend::Translate(const SDL_Event& sdl, BackendEvent* e) {
  switch (sdl.type) {
    case SDL_MOUSEMOTION:
      // SDL also turns touches into mouse motion; those copies are ignored.
      if (sdl.motion.which == SDL_TOUCH_MOUSEID) return false;
      e->type = BackendEvent::kMouseMoved;
      e->window = IdFor(sdl.motion.windowID);
      e->x = static_cast<float>(sdl.motion.x);
      e->y = static_cast<float>(sdl.motion.y);
      e->buttons = fButtons;
      e->modifiers = ModifiersFrom(SDL_GetModState());
      return e->window >= 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32 bit = ButtonBit(sdl.button.button);
      if (bit == 0) return false;
      bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
      // SDL reports one button at a time, so the full set is kept here and reused by motion and
      // wheel events. Pressing right while left is held gives both bits; releasing left leaves the
      // right one.
      fButtons = down ? (fButtons | bit) : (fButtons & ~bit);
      e->type = down ? BackendEvent::kMouseDown : BackendEvent::kMouseUp;
      e->window = IdFor(sdl.button.windowID);
      e->x = static_cast<float>(sdl.button.x);
      e->y = static_cast<float>(sdl.button.y);
      e->buttons = fButtons;
      e->clicks = sdl.button.clicks;
      e->modifiers = ModifiersFrom(SDL_GetModState());
      return e->window >= 0;
    }
    case SDL_MOUSEWHEEL: {
      e->type = BackendEvent::kMouseWheel;
      e->window = IdFor(sdl.wheel.windowID);
      float dx = static_cast<float>(sdl.wheel.x);
      float dy = static_cast<float>(sdl.wheel.y);
      // A flipped direction means the desktop has already reversed the values, so they are turned
      // back first. A plain y of 1 and a flipped y of -1 both end as wheelY = -1.
      if (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      e->wheelX = dx;
      e->wheelY = -dy;  // positive is down, towards the user
      e->buttons = fButtons;
      e->modifiers = ModifiersFrom(SDL_GetModState());
      return e->window >= 0;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool produced = false;
      TranslateKey(sdl, e, &produced);
      // A key whose text is still to come returns false here, and WaitEvent goes on to the next
      // event.
      return produced && e->window >= 0;
    }
    case SDL_TEXTINPUT: {
      // A chord was already reported with its key; control characters are
      // never text.
      auto first = static_cast<unsigned char>(sdl.text.text[0]);
      // The pending key is forgotten along with the dropped text, so that it cannot be attached to
      // later, unrelated text.
      if (first < 0x20 || first == 0x7f || (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) != 0) {
        fPendingKey = -1;
        return false;
      }
      e->type = BackendEvent::kKeyDown;
      e->window = IdFor(sdl.text.windowID);
      static_assert(sizeof(e->bytes) >= sizeof(sdl.text.text));
      std::memcpy(e->bytes, sdl.text.text, sizeof(sdl.text.text));
      // Ends the string even if SDL's buffer was filled completely.
      e->bytes[sizeof(e->bytes) - 1] = 0;
      // Text without a remembered key, such as a second piece from an input method, is reported
      // with key 0 and the current modifiers.
      e->key = fPendingKey >= 0 ? fPendingKey : 0;
      e->modifiers = fPendingKey >= 0 ? fPendingModifiers : ModifiersFrom(SDL_GetModState());
      fPendingKey = -1;
      return e->window >= 0 && e->bytes[0] != 0;
    }
    case SDL_WINDOWEVENT: {
      e->window = IdFor(sdl.window.windowID);
      if (e->window < 0) return false;
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          e->type = BackendEvent::kFocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e->type = BackendEvent::kFocusLost;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          e->type = BackendEvent::kMinimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          e->type = BackendEvent::kRestored;
          return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN: {
          // ShowWindow may change this entry from another call, so the lock is needed even for the
          // read.
          std::lock_guard<std::mutex> lock(fMapLock);
          bool ourHide = fOurHide[e->window];
          bool shown = sdl.window.event == SDL_WINDOWEVENT_SHOWN;
          if (ourHide) return false;  // our own Show/Hide, echoed
          e->type = shown ? BackendEvent::kShown : BackendEvent::kHidden;
          return true;
        }
        // Only a request: the SDL window stays open until DestroyWindow is called.
        case SDL_WINDOWEVENT_CLOSE:
          e->type = BackendEvent::kCloseRequested;
          return true;
        // SDL sends this for changes made by the user and for those made through ResizeWindow, so
        // the server hears of both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e->type = BackendEvent::kResized;
          e->width = sdl.window.data1;
          e->height = sdl.window.data2;
          return true;
        case SDL_WINDOWEVENT_MOVED:
          e->type = BackendEvent::kMoved;
          e->x = static_cast<float>(sdl.window.data1);
          e->y = static_cast<float>(sdl.window.data2);
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          e->type = BackendEvent::kExposed;
          return true;
        default:
          return false;
      }
    }
    // Concerns the whole program, so the event keeps its default window of -1.
    case SDL_QUIT:
      e->type = BackendEvent::kQuit;
      return true;
    default:
      return false;
  }
}

// Returns true with an event, or false on a timeout, an SDL failure or a plain Wake. A false
// result therefore does not prove that the time has run out.
bool SDLBackend::WaitEvent(BackendEvent* event, bigtime_t timeout) {
  // The deadline is fixed once, so events that Translate drops do not prolong the wait. The
  // infinite value is kept apart because adding to it would overflow.
  bigtime_t deadline = timeout == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT
                                                     : static_cast<bigtime_t>(SDL_GetTicks64()) * 1000 + timeout;
  for (;;) {
    SDL_Event sdl;
    int got = 0;
    if (timeout == B_INFINITE_TIMEOUT) {
      got = SDL_WaitEvent(&sdl);
    } else {
      bigtime_t left = deadline - static_cast<bigtime_t>(SDL_GetTicks64()) * 1000;
      // Rounds up to whole milliseconds: 1500 microseconds left become (1500 + 999) / 1000 = 2.
      // Rounding down would turn a remainder below one millisecond into no wait at all. The cap
      // keeps the value within an int. Past the deadline, events already queued are still polled.
      got = left <= 0 ? SDL_PollEvent(&sdl)
                      : SDL_WaitEventTimeout(&sdl, static_cast<int>(std::min<bigtime_t>((left + 999) / 1000, 1 << 30)));
    }
    if (got == 0) return false;
    if (sdl.type == fWakeEvent) {
      if (sdl.user.code != 1) return false;
      // The queue carried ownership of the copy. It is taken over and freed here, without passing
      // through Translate.
      auto* injected = static_cast<BackendEvent*>(sdl.user.data1);
      *event = *injected;
      delete injected;
      return true;
    }
    *event = BackendEvent();
    // The event is reset before each attempt, since Translate may fill in some fields and then
    // reject it.
    if (Translate(sdl, event)) return true;
  }
}

void SDLBackend::Wake() {
  SDL_Event e;
  // Zeroing leaves user.code at 0, which makes WaitEvent return false.
  std::memset(&e, 0, sizeof(e));
  e.type = fWakeEvent;
  Push(&e);
}

void SDLBackend::Beep() {
  // A short soft tone through the audio device; without one, the terminal's bell.
  if (!fAudioTried) {
    // Set before the attempt, so a machine without sound is not probed again at every beep.
    fAudioTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want;
      std::memset(&want, 0, sizeof(want));
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      fAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      // SDL opens audio devices paused; without this the queued tone would never be heard.
      if (fAudioDevice != 0) SDL_PauseAudioDevice(fAudioDevice, 0);
    }
  }
  if (fAudioDevice == 0) {
    static const char bell = '\a';
    (void)!write(STDERR_FILENO, &bell, 1);
    return;
  }
  // An eighth of a second at 22050 samples per second, computed on the first beep and reused
  // afterwards.
  static int16 tone[22050 / 8];
  static bool made = false;
  if (!made) {
    const int32 n = static_cast<int32>(sizeof(tone) / sizeof(tone[0]));
    for (int32 i = 0; i < n; i++) {
      // Fades in and out over 200 samples to avoid clicks at the ends. Sample 0 is silent, sample
      // 100 has half the volume, and from 200 on the tone is full until the last 200.
      double envelope = std::min(1.0, std::min(i, n - i) / 200.0);
      tone[i] = static_cast<int16>(6000 * envelope * std::sin(2 * M_PI * 880.0 * i / 22050.0));
    }
    made = true;
  }
  // A new beep replaces what is left of the previous one, so quick calls do not pile up into a
  // long tone.
  SDL_ClearQueuedAudio(fAudioDevice);
  SDL_QueueAudio(fAudioDevice, tone, sizeof(tone));
}

// Mouse, key and close events are sent as SDL events, so they take the same path through Translate
// as real ones. An unknown window gets number 0 and is dropped there.
void SDLBackend::InjectForTest(const BackendEvent& event) {
  uint32 windowID = NativeWindowID(event.window);
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  switch (event.type) {
    case BackendEvent::kMouseDown:
    case BackendEvent::kMouseUp:
      e.type = event.type == BackendEvent::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = windowID;
      // A press names its button in event.buttons; a release is sent as the primary button.
      e.button.button = SDLButtonFor(event.type == BackendEvent::kMouseDown ? event.buttons : static_cast<uint32>(B_PRIMARY_MOUSE_BUTTON));
      e.button.state = event.type == BackendEvent::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = static_cast<Uint8>(std::max(1, event.clicks));
      e.button.x = static_cast<Sint32>(event.x);
      e.button.y = static_cast<Sint32>(event.y);
      Push(&e);
      break;
    case BackendEvent::kMouseMoved:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = windowID;
      e.motion.x = static_cast<Sint32>(event.x);
      e.motion.y = static_cast<Sint32>(event.y);
      Push(&e);
      break;
    case BackendEvent::kKeyDown:
    case BackendEvent::kKeyUp: {
      // A single byte below 0x20 is a control or navigation key, which makes no text.
      bool special = event.bytes[1] == 0 && static_cast<unsigned char>(event.bytes[0]) < 0x20;
      e.type = event.type == BackendEvent::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = windowID;
      e.key.state = event.type == BackendEvent::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = KeycodeForByte(event.bytes[0]);
      e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
      e.key.keysym.mod = static_cast<Uint16>(KeymodFrom(event.modifiers));
      Push(&e);
      // SDL would follow a plain key with its text, so the same is done here. TranslateKey holds
      // back the key and this text completes it: "a" becomes one key-down, not two. Chords get no
      // text, as their key-down is already complete.
      if (event.type == BackendEvent::kKeyDown && !special &&
          (event.modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
        SDL_Event text;
        std::memset(&text, 0, sizeof(text));
        text.type = SDL_TEXTINPUT;
        text.text.windowID = windowID;
        // One byte less than the buffer is copied, so the zero left by memset ends the string.
        std::memcpy(text.text.text, event.bytes, sizeof(text.text.text) - 1);
        Push(&text);
      }
      break;
    }
    case BackendEvent::kCloseRequested:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = windowID;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      Push(&e);
      break;
    default: {
      // Everything else needs no desktop: straight to the server, in order.
      SDL_Event user;
      std::memset(&user, 0, sizeof(user));
      user.type = fWakeEvent;
      user.user.code = 1;
      // A copy is made because the caller's event may be gone before the queue is read. WaitEvent
      // frees it, or Push does if the queue is closed.
      user.user.data1 = new BackendEvent(event);
      Push(&user);
      break;
    }
  }
}
