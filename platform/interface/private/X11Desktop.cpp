/*
 * Talks to the window manager by writing and reading window properties and by sending one kind of
 * client message. Open looks up the Xlib functions at run time, and the other methods call through
 * that table on a borrowed display, which is not closed here. Changes are flushed at once, while
 * reads go through Longs, where an empty list stands for failure. FrameExtents yields the value
 * that PlaceForFrame takes.
 */
#include "interface/private/X11Desktop.h"

#include "interface/private/X11Property.h"
#include "kernel/OS.h"

// Last: Xlib's macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

namespace {

// How long a window manager gets to say what frame it will add.
constexpr bigtime_t kExtentsWait = 500000;
// In microseconds like the wait above, so at most about 250 sleeps fit into it.
constexpr bigtime_t kExtentsPoll = 2000;

// The Motif hints, which managers read for what a window allows: which of
// their fields count, then the functions and the decorations allowed (each
// field lists them bit by bit while its "all" bit is clear).
enum : long { kHintFunctions = 1 << 0, kHintDecorations = 1 << 1 };
// Bit 0 is the "all" bit and stays clear, so the masks start at bit 1: 3 << 1 is 6, bits 1 and 2.
enum : long { kMoveAndResize = 3 << 1, kMinimize = 1 << 3, kMaximize = 1 << 4, kClose = 1 << 5 };
// Border, resize handles, title and window menu; then the two buttons.
enum : long { kFrameAndTitle = 15 << 1, kMinimizeButton = 1 << 5, kMaximizeButton = 1 << 6 };

}  // namespace

// decltype takes each signature from Xlib's header without evaluating the name, so no link-time
// reference to the library arises.
struct X11Desktop::Xlib {
  void* library = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XChangeProperty) changeProperty = nullptr;
  decltype(&XDeleteProperty) deleteProperty = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XMoveWindow) moveWindow = nullptr;
  decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XFree) free = nullptr;

  template <typename F>
  bool Find(F* function, const char* name) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    return *function != nullptr;
  }
};

std::unique_ptr<X11Desktop> X11Desktop::Open(_XDisplay* display) {
  if (display == nullptr) return nullptr;
  auto xlib = std::make_unique<Xlib>();
  // RTLD_NOLOAD yields a handle only if the library is already in the process. It still adds a
  // reference, which a later dlclose must give back.
  xlib->library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib->library == nullptr) return nullptr;
  const bool found = xlib->Find(&xlib->internAtom, "XInternAtom") &&
                     xlib->Find(&xlib->getWindowProperty, "XGetWindowProperty") &&
                     xlib->Find(&xlib->changeProperty, "XChangeProperty") &&
                     xlib->Find(&xlib->deleteProperty, "XDeleteProperty") &&
                     xlib->Find(&xlib->sendEvent, "XSendEvent") &&
                     xlib->Find(&xlib->moveWindow, "XMoveWindow") &&
                     xlib->Find(&xlib->defaultRootWindow, "XDefaultRootWindow") &&
                     xlib->Find(&xlib->flush, "XFlush") && xlib->Find(&xlib->free, "XFree");
  // The table has no destructor, so a partial lookup has to release the library here.
  if (!found) {
    dlclose(xlib->library);
    return nullptr;
  }
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<X11Desktop>(new X11Desktop(display, std::move(xlib)));
}

X11Desktop::X11Desktop(_XDisplay* display, std::unique_ptr<Xlib> xlib)
    : fDisplay(display), fXlib(std::move(xlib)) {}

X11Desktop::~X11Desktop() { dlclose(fXlib->library); }

// The 0 is only_if_exists: an atom the server does not know yet is created.
unsigned long X11Desktop::Intern(const char* name) { return fXlib->internAtom(fDisplay, name, 0); }

void X11Desktop::SetTransientFor(XWindow window, XWindow owner) {
  const Atom type = Intern("_NET_WM_WINDOW_TYPE");
  const Atom kind =
      Intern(owner != 0 ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  // Format 32 data is handed to Xlib as an array of longs, which is why the address of an Atom
  // fits, also where long has 64 bits.
  fXlib->changeProperty(fDisplay, window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&kind), 1);
  if (owner != 0) {
    fXlib->changeProperty(fDisplay, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&owner), 1);
  } else {
    // Without this, a window that was a dialog before would stay tied to its old owner.
    fXlib->deleteProperty(fDisplay, window, XA_WM_TRANSIENT_FOR);
  }
  fXlib->flush(fDisplay);
}

std::vector<long> X11Desktop::Longs(XWindow window, const char* property, unsigned long type,
                                    long most) {
  // XGetWindowProperty counts its length in 32-bit units, so `most` is the number of items.
  return X11Property::Longs(fDisplay, fXlib->getWindowProperty, fXlib->free, window,
                            Intern(property), type, most);
}

void X11Desktop::SetAllowedActions(XWindow window, uint32 flags) {
  const Atom hints = Intern("_MOTIF_WM_HINTS");
  // Either flag rules out zooming, since maximising would change a fixed size.
  const bool zoom = (flags & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE)) == 0;
  const bool minimize = (flags & B_NOT_MINIMIZABLE) == 0;
  const bool close = (flags & B_NOT_CLOSABLE) == 0;
  if (zoom && minimize && close) {
    // SDL's own hints only ask for every decoration, as the manager's
    // defaults give anyway.
    fXlib->deleteProperty(fDisplay, window, hints);
  } else {
    // Moving and resizing (within the size limits) stay allowed.
    long functions = kMoveAndResize;
    long decorations = kFrameAndTitle;
    // With B_NOT_ZOOMABLE alone this is skipped: functions end as 6 + 8 + 32 = 46 and decorations
    // as 30 + 32 = 62.
    if (zoom) {
      functions |= kMaximize;
      decorations |= kMaximizeButton;
    }
    if (minimize) {
      functions |= kMinimize;
      decorations |= kMinimizeButton;
    }
    // Closing has a function bit but no decoration bit among these masks.
    if (close) functions |= kClose;
    // The first item marks the next two as valid; the last two are not marked and stay 0.
    const long value[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
    fXlib->changeProperty(fDisplay, window, hints, hints, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(value), 5);
  }
  fXlib->flush(fDisplay);
}

bool X11Desktop::ReadExtents(XWindow window, BackendFrameExtents* extents) {
  const std::vector<long> v = Longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  // A short or missing list leaves *extents untouched, which FrameExtents relies on when it gives
  // up.
  if (v.size() != 4) return false;
  extents->left = static_cast<int32>(v[0]);
  extents->right = static_cast<int32>(v[1]);
  extents->top = static_cast<int32>(v[2]);
  extents->bottom = static_cast<int32>(v[3]);
  return true;
}

bool X11Desktop::HasAtom(XWindow window, const char* property, const char* name) {
  const Atom wanted = Intern(name);
  // A missing property gives an empty list and so false; atoms past the first 4096 are not seen.
  for (long atom : Longs(window, property, XA_ATOM, 4096))
    if (static_cast<Atom>(atom) == wanted) return true;
  return false;
}

bool X11Desktop::ManagerSupports(const char* name) {
  return HasAtom(fXlib->defaultRootWindow(fDisplay), "_NET_SUPPORTED", name);
}

bool X11Desktop::IsMaximized(XWindow window) {
  // One direction is enough: a window maximised only vertically counts too.
  return HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") ||
         HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

BackendFrameExtents X11Desktop::FrameExtents(XWindow window) {
  BackendFrameExtents extents;
  // An answer already on the window saves the request, and a manager that does not list the
  // request is not waited for; the extents then keep their initial values.
  if (ReadExtents(window, &extents) || !ManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
    return extents;
  XEvent request{};
  request.xclient.type = ClientMessage;
  // Names the window being asked about, although the event itself is sent to the root window,
  // where the manager listens.
  request.xclient.window = window;
  request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  fXlib->sendEvent(fDisplay, fXlib->defaultRootWindow(fDisplay), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
  fXlib->flush(fDisplay);
  // Each read is a round trip to the server, by which time the manager has
  // usually answered; the events it causes are SDL's to handle later.
  const bigtime_t deadline = system_time() + kExtentsWait;
  // Reads before it checks the time, so the property is tried at least once. On timeout the
  // initial extents are returned.
  while (!ReadExtents(window, &extents) && system_time() < deadline)
    snooze(kExtentsPoll);
  return extents;
}

void X11Desktop::PlaceForFrame(XWindow window, int32 x, int32 y,
                               const BackendFrameExtents& extents) {
  if (extents.left == 0 && extents.top == 0) return;
  // For content at (100, 80) with left 4 and top 24, the move asks for (96, 56), and the frame's
  // own size brings the content back to (100, 80).
  fXlib->moveWindow(fDisplay, window, x - extents.left, y - extents.top);
  fXlib->flush(fDisplay);
}
