// SDLBackend's events: SDL's translated for the server, and the server's
// injected into SDL for tests.
#include "interface/private/SDLBackend.h"

#include "interface/private/X11Desktop.h"

#include "interface/InterfaceDefs.h"
#include "kernel/OS.h"

#include <SDL.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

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

// SDL's mouse buttons and ours, the primary one first.
struct ButtonPair {
  uint8 sdl;
  Uint32 mask;
  uint32 bit;
};
constexpr ButtonPair kButtons[] = {
    {SDL_BUTTON_LEFT, SDL_BUTTON_LMASK, B_PRIMARY_MOUSE_BUTTON},
    {SDL_BUTTON_RIGHT, SDL_BUTTON_RMASK, B_SECONDARY_MOUSE_BUTTON},
    {SDL_BUTTON_MIDDLE, SDL_BUTTON_MMASK, B_TERTIARY_MOUSE_BUTTON},
};

uint32 ButtonBit(uint8 button) {
  for (const ButtonPair& b : kButtons) {
    if (b.sdl == button) return b.bit;
  }
  return 0;
}

// The mouse of the events tests feed in, told apart from the desktop's.
constexpr Uint32 kInjectedMouse = 0x7e57;

uint32 ButtonsFrom(Uint32 state) {
  uint32 buttons = 0;
  for (const ButtonPair& b : kButtons) {
    if ((state & b.mask) != 0) buttons |= b.bit;
  }
  return buttons;
}

Uint32 StateFor(uint32 buttons) {
  Uint32 state = 0;
  for (const ButtonPair& b : kButtons) {
    if ((buttons & b.bit) != 0) state |= b.mask;
  }
  return state;
}

// Any button but the primary one wins, in the order of the table.
uint8 SDLButtonFor(uint32 bit) {
  for (const ButtonPair& b : kButtons) {
    if (b.bit != B_PRIMARY_MOUSE_BUTTON && (bit & b.bit) != 0) return b.sdl;
  }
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
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    *code = B_F1_KEY + (key - SDLK_F1);
    return B_FUNCTION_KEY;
  }
  return 0;
}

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

SDL_Keymod KeymodFrom(uint32 m) {
  int mod = KMOD_NONE;
  if ((m & B_SHIFT_KEY) != 0) mod |= KMOD_LSHIFT;
  if ((m & B_COMMAND_KEY) != 0) mod |= KMOD_LCTRL;
  if ((m & B_CONTROL_KEY) != 0) mod |= KMOD_LALT;
  return static_cast<SDL_Keymod>(mod);
}

}  // namespace

void SDLBackend::TranslateKey(const SDL_Event& sdl, BackendEvent* e, bool* produced) {
  *produced = false;
  const SDL_Keysym& ks = sdl.key.keysym;
  uint32 mods = ModifiersFrom(static_cast<SDL_Keymod>(ks.mod));
  int32 code = ks.scancode;
  char special = SpecialByte(ks.sym, &code);
  e->window = IdFor(sdl.key.windowID);
  e->key = code;
  e->modifiers = mods;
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
    fPendingKey = code;  // its text follows as SDL_TEXTINPUT
    fPendingModifiers = mods;
  }
}

// SDL may miss a release outside our windows altogether (when the pointer
// was held by none of them, or by one the press was not in) and go on
// believing the button held. So, while one is and no later move waits, the
// desktop is asked. What tests feed in carries its own buttons.
uint32 SDLBackend::UnseenRelease(const SDL_Event& sdl) {
  if (fButtons == 0) return 0;
  if (sdl.motion.which == kInjectedMouse) return fButtons & ~ButtonsFrom(sdl.motion.state);
  SDL_PumpEvents();
  if (SDL_HasEvent(SDL_MOUSEMOTION)) return 0;
  const uint32 up = fButtons & ~ButtonsFrom(SDL_GetGlobalMouseState(nullptr, nullptr));
  // The desktop sends what came before the question ahead of its answer: a
  // release that came to one of our windows is in the queue by now.
  SDL_PumpEvents();
  return up != 0 && !SDL_HasEvent(SDL_MOUSEBUTTONUP) ? up : 0;
}

// SDL holds the pointer to the window it left, at its edge, and we last
// reported it there: the release is one pixel past that edge. Without such
// a window only the pointer's place now is known.
void SDLBackend::ReleasePastEdge(BackendEvent* e) {
  SDL_Window* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    if (auto it = fWindows.find(fLastMouse.window); it != fWindows.end()) w = it->second;
  }
  if (w == nullptr) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    e->x = static_cast<float>(x);
    e->y = static_cast<float>(y);
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(w, &width, &height);
  auto past = [](float v, int size) {
    if (v <= 0) return v - 1;
    if (v >= static_cast<float>(size - 1)) return v + 1;
    return v;
  };
  e->window = fLastMouse.window;
  e->x = past(fLastMouse.x, width);
  e->y = past(fLastMouse.y, height);
}

// The pointer went off the window to where the window hears nothing more
// of it: its views hear it leave by one move where it is now, outside. A
// held button keeps the window's moves coming anyway.
bool SDLBackend::PointerLeft(BackendEvent* e) {
  SDL_Window* w = Find(e->window);
  if (w == nullptr || fButtons != 0) return false;
  SDL_Point pointer{0, 0};
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetWindowPosition(w, &frame.x, &frame.y);
  SDL_GetWindowSize(w, &frame.w, &frame.h);
  // The desktop may not have moved it off yet: just past the corner then.
  if (SDL_PointInRect(&pointer, &frame)) pointer = SDL_Point{frame.x - 1, frame.y - 1};
  e->type = BackendEvent::kMouseMoved;
  e->x = static_cast<float>(pointer.x - frame.x);
  e->y = static_cast<float>(pointer.y - frame.y);
  e->buttons = 0;
  e->modifiers = ModifiersFrom(SDL_GetModState());
  return true;
}

bool SDLBackend::Translate(const SDL_Event& sdl, BackendEvent* e) {
  switch (sdl.type) {
    case SDL_MOUSEMOTION: {
      if (sdl.motion.which == SDL_TOUCH_MOUSEID) return false;
      e->type = BackendEvent::kMouseMoved;
      e->window = IdFor(sdl.motion.windowID);
      e->x = static_cast<float>(sdl.motion.x);
      e->y = static_cast<float>(sdl.motion.y);
      e->modifiers = ModifiersFrom(SDL_GetModState());
      if (e->window < 0) return false;
      if (const uint32 unseen = UnseenRelease(sdl); unseen != 0) {
        fButtons &= ~unseen;
        e->buttons = fButtons;
        fFollowing = *e;
        fHasFollowing = true;
        // The release first, then the move; where the drag was last seen,
        // the one place known: the pointer may have gone far on by now.
        BackendEvent up = fLastMouse;
        up.type = BackendEvent::kMouseUp;
        up.buttons = fButtons;
        *e = up;
        return true;
      }
      e->buttons = fButtons;
      fLastMouse = *e;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32 bit = ButtonBit(sdl.button.button);
      if (bit == 0) return false;
      bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
      fButtons = down ? (fButtons | bit) : (fButtons & ~bit);
      e->type = down ? BackendEvent::kMouseDown : BackendEvent::kMouseUp;
      e->window = IdFor(sdl.button.windowID);
      e->x = static_cast<float>(sdl.button.x);
      e->y = static_cast<float>(sdl.button.y);
      e->buttons = fButtons;
      e->clicks = sdl.button.clicks;
      e->modifiers = ModifiersFrom(SDL_GetModState());
      if (e->window < 0 && !down) {
        // Dragged out of our windows, the pointer left SDL's mouse focus
        // behind, and the release comes for no window. It still ends the
        // press, where it happened: not where the pointer is by the time
        // the event is read, which may be far on.
        ReleasePastEdge(e);
        return true;
      }
      if (e->window >= 0) fLastMouse = *e;
      return e->window >= 0;
    }
    case SDL_MOUSEWHEEL: {
      e->type = BackendEvent::kMouseWheel;
      e->window = IdFor(sdl.wheel.windowID);
      float dx = static_cast<float>(sdl.wheel.x);
      float dy = static_cast<float>(sdl.wheel.y);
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
      return produced && e->window >= 0;
    }
    case SDL_TEXTINPUT: {
      // A chord was already reported with its key; control characters are
      // never text.
      auto first = static_cast<unsigned char>(sdl.text.text[0]);
      if (first < 0x20 || first == 0x7f || (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) != 0) {
        fPendingKey = -1;
        return false;
      }
      e->type = BackendEvent::kKeyDown;
      e->window = IdFor(sdl.text.windowID);
      static_assert(sizeof(e->bytes) >= sizeof(sdl.text.text));
      std::memcpy(e->bytes, sdl.text.text, sizeof(sdl.text.text));
      e->bytes[sizeof(e->bytes) - 1] = 0;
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
          std::lock_guard<std::mutex> lock(fMapLock);
          bool ourHide = fOurHide[e->window];
          bool shown = sdl.window.event == SDL_WINDOWEVENT_SHOWN;
          if (ourHide) return false;  // our own Show/Hide, echoed
          e->type = shown ? BackendEvent::kShown : BackendEvent::kHidden;
          return true;
        }
        case SDL_WINDOWEVENT_CLOSE:
          e->type = BackendEvent::kCloseRequested;
          return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
          // A window manager maximises to the top-left of the screen, over
          // the program's other windows: the window goes back and zooms
          // where it is instead.
          return Unmaximize(e);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e->type = BackendEvent::kResized;
          e->width = sdl.window.data1;
          e->height = sdl.window.data2;
          KeepNormal(*e);
          return true;
        case SDL_WINDOWEVENT_MOVED:
          e->type = BackendEvent::kMoved;
          e->x = static_cast<float>(sdl.window.data1);
          e->y = static_cast<float>(sdl.window.data2);
          KeepNormal(*e);
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          e->type = BackendEvent::kExposed;
          return true;
        case SDL_WINDOWEVENT_LEAVE:
          return PointerLeft(e);
        default:
          return false;
      }
    }
    case SDL_QUIT:
      e->type = BackendEvent::kQuit;
      return true;
    case SDL_CLIPBOARDUPDATE:
      // Another program took the clipboard.
      fClipboardOurs = false;
      return false;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      return TranslateDrop(sdl, e);
    default:
      return false;
  }
}

// A drop from a file manager comes as one event per file, from begin to
// complete; the server hears of them at once, where the pointer let go
// (SDL does not say where the drop was).
bool SDLBackend::TranslateDrop(const SDL_Event& sdl, BackendEvent* e) {
  if (sdl.type == SDL_DROPBEGIN) fDropped.clear();
  if (sdl.drop.file != nullptr) {
    if (sdl.type == SDL_DROPFILE) fDropped.emplace_back(sdl.drop.file);
    SDL_free(sdl.drop.file);
  }
  if (sdl.type != SDL_DROPCOMPLETE || fDropped.empty()) return false;
  e->type = BackendEvent::kFilesDropped;
  e->window = IdFor(sdl.drop.windowID);
  e->files.swap(fDropped);
  fDropped.clear();
  SDL_Window* w = nullptr;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    if (auto it = fWindows.find(e->window); it != fWindows.end()) w = it->second;
  }
  if (w == nullptr) return false;
  int x = 0;
  int y = 0;
  int left = 0;
  int top = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(w, &left, &top);
  e->x = static_cast<float>(x - left);
  e->y = static_cast<float>(y - top);
  return true;
}

// On X11 the server thread waits for the X connection and for its own
// wake-up itself. Waiting inside SDL would have SDL_PushEvent wake it through
// the X server, from whichever thread pushed: a thread that met the lost
// connection there would never come back, nor let go of what it held.
bool SDLBackend::NextEvent(SDL_Event* sdl, bigtime_t deadline) {
  for (;;) {
    const bigtime_t left = deadline == B_INFINITE_TIMEOUT
                               ? B_INFINITE_TIMEOUT
                               : deadline - static_cast<bigtime_t>(SDL_GetTicks64()) * 1000;
    const int ms = left == B_INFINITE_TIMEOUT
                       ? -1
                       : static_cast<int>(std::clamp<bigtime_t>((left + 999) / 1000, 0, 1 << 30));
    if (fWakeFd < 0) {
      if (left == B_INFINITE_TIMEOUT) return SDL_WaitEvent(sdl) != 0;
      return (left <= 0 ? SDL_PollEvent(sdl) : SDL_WaitEventTimeout(sdl, ms)) != 0;
    }
    if (SDL_PollEvent(sdl) != 0) return true;
    // What Xlib took in while SDL handled the last events waits in no socket.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
    if (left <= 0) return false;
    pollfd fds[2] = {{fWakeFd, POLLIN, 0}, {fDesktopFd, POLLIN, 0}};
    if (poll(fds, fDesktopFd >= 0 ? 2 : 1, ms) > 0 && (fds[0].revents & POLLIN) != 0) {
      uint64_t count = 0;
      (void)!read(fWakeFd, &count, sizeof count);
    }
  }
}

bool SDLBackend::Unmaximize(BackendEvent* e) {
  SDL_Window* w = Find(e->window);
  if (w == nullptr) return false;
  IntRect normal;
  bool asked = false;
  {
    std::lock_guard<std::mutex> lock(fMapLock);
    normal = fNormal[e->window];
    asked = fUnmaximizing[e->window];
    fUnmaximizing[e->window] = true;
  }
  // Back as it was (see KeepNormal for where). SDL may report the
  // maximising more than once before the manager has heard: the window
  // zooms once.
  SDL_RestoreWindow(w);
  if (asked) return false;
  SDL_SetWindowSize(w, std::max(1, normal.Width()), std::max(1, normal.Height()));
  e->type = BackendEvent::kZoomRequested;
  e->x = static_cast<float>(normal.x0);
  e->y = static_cast<float>(normal.y0);
  e->width = normal.Width();
  e->height = normal.Height();
  return true;
}

void SDLBackend::KeepNormal(const BackendEvent& e) {
  SDL_Window* w = Find(e.window);
  if (w == nullptr) return;
  // Asked of the manager, which has set the state by the time its move is
  // seen here; SDL may learn of it only later.
  const bool maximized = fX11 != nullptr ? fX11->IsMaximized(XWindowOf(w))
                                         : (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) != 0;
  if (maximized) return;
  std::unique_lock<std::mutex> lock(fMapLock);
  auto normal = fNormal.find(e.window);
  if (normal == fNormal.end()) return;
  IntRect& r = normal->second;
  if (fUnmaximizing[e.window]) {
    // The first move after the manager restored it: managers differ in
    // where they put it back, so it goes where it was, now that the frame
    // around it is its usual one again.
    if (e.type != BackendEvent::kMoved) return;
    fUnmaximizing[e.window] = false;
    const int32 x = r.x0;
    const int32 y = r.y0;
    lock.unlock();
    if (static_cast<int32>(e.x) != x || static_cast<int32>(e.y) != y) MoveWindow(e.window, x, y);
    return;
  }
  if (e.type == BackendEvent::kMoved) {
    r = r.Offset(static_cast<int32>(e.x) - r.x0, static_cast<int32>(e.y) - r.y0);
  } else {
    r.x1 = r.x0 + e.width;
    r.y1 = r.y0 + e.height;
  }
}

bool SDLBackend::WaitEvent(BackendEvent* event, bigtime_t timeout) {
  bigtime_t deadline = timeout == B_INFINITE_TIMEOUT
                           ? B_INFINITE_TIMEOUT
                           : static_cast<bigtime_t>(SDL_GetTicks64()) * 1000 + timeout;
  if (fHasFollowing) {
    fHasFollowing = false;
    *event = fFollowing;
    return true;
  }
  for (;;) {
    SDL_Event sdl;
    if (!NextEvent(&sdl, deadline)) return false;
    if (sdl.type == fWakeEvent) {
      if (sdl.user.code == kBellCheck) {
        BellMayHaveEnded();
        continue;
      }
      if (sdl.user.code != 1) return false;
      auto* injected = static_cast<BackendEvent*>(sdl.user.data1);
      *event = *injected;
      delete injected;
      return true;
    }
    *event = BackendEvent();
    if (Translate(sdl, event)) return true;
  }
}

void SDLBackend::InjectForTest(const BackendEvent& event) {
  uint32 windowID = NativeWindowID(event.window);
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  // A mouse event on no window is the desktop's, which SDL cannot carry.
  const bool mouse = event.type == BackendEvent::kMouseDown ||
                     event.type == BackendEvent::kMouseUp ||
                     event.type == BackendEvent::kMouseMoved;
  switch (mouse && event.window < 0 ? BackendEvent::kNone : event.type) {
    case BackendEvent::kMouseDown:
    case BackendEvent::kMouseUp:
      e.type = event.type == BackendEvent::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = windowID;
      e.button.button = SDLButtonFor(event.type == BackendEvent::kMouseDown
                                         ? event.buttons
                                         : static_cast<uint32>(B_PRIMARY_MOUSE_BUTTON));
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
      e.motion.state = StateFor(event.buttons);
      e.motion.which = kInjectedMouse;
      Push(&e);
      break;
    case BackendEvent::kKeyDown:
    case BackendEvent::kKeyUp: {
      bool special = event.bytes[1] == 0 && static_cast<unsigned char>(event.bytes[0]) < 0x20;
      e.type = event.type == BackendEvent::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = windowID;
      e.key.state = event.type == BackendEvent::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = KeycodeForByte(event.bytes[0]);
      e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
      e.key.keysym.mod = static_cast<Uint16>(KeymodFrom(event.modifiers));
      Push(&e);
      if (event.type == BackendEvent::kKeyDown && !special &&
          (event.modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
        SDL_Event text;
        std::memset(&text, 0, sizeof(text));
        text.type = SDL_TEXTINPUT;
        text.text.windowID = windowID;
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
      user.user.data1 = new BackendEvent(event);
      Push(&user);
      break;
    }
  }
}
