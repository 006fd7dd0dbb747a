#include "interface/private/X11Desktop.h"

#include "kernel/OS.h"

// Last: Xlib's macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

namespace {

// How long a window manager gets to say what frame it will add.
constexpr bigtime_t kExtentsWait = 500000;
constexpr bigtime_t kExtentsPoll = 2000;

}  // namespace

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
  if (!found) {
    dlclose(xlib->library);
    return nullptr;
  }
  return std::unique_ptr<X11Desktop>(new X11Desktop(display, std::move(xlib)));
}

X11Desktop::X11Desktop(_XDisplay* display, std::unique_ptr<Xlib> xlib)
    : fDisplay(display), fXlib(std::move(xlib)) {}

X11Desktop::~X11Desktop() { dlclose(fXlib->library); }

unsigned long X11Desktop::Intern(const char* name) { return fXlib->internAtom(fDisplay, name, 0); }

void X11Desktop::SetTransientFor(XWindow window, XWindow owner) {
  const Atom type = Intern("_NET_WM_WINDOW_TYPE");
  const Atom kind =
      Intern(owner != 0 ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  fXlib->changeProperty(fDisplay, window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&kind), 1);
  if (owner != 0) {
    fXlib->changeProperty(fDisplay, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&owner), 1);
  } else {
    fXlib->deleteProperty(fDisplay, window, XA_WM_TRANSIENT_FOR);
  }
  fXlib->flush(fDisplay);
}

bool X11Desktop::ReadExtents(XWindow window, BackendFrameExtents* extents) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      fXlib->getWindowProperty(fDisplay, window, Intern("_NET_FRAME_EXTENTS"), 0, 4, False,
                               XA_CARDINAL, &actualType, &format, &count, &after, &data);
  const bool found = status == Success && data != nullptr && format == 32 && count == 4;
  if (found) {
    // Format 32 arrives as longs, whatever their width.
    const long* v = reinterpret_cast<const long*>(data);
    extents->left = static_cast<int32>(v[0]);
    extents->right = static_cast<int32>(v[1]);
    extents->top = static_cast<int32>(v[2]);
    extents->bottom = static_cast<int32>(v[3]);
  }
  if (data != nullptr) fXlib->free(data);
  return found;
}

bool X11Desktop::HasAtom(XWindow window, const char* property, const char* name) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = fXlib->getWindowProperty(fDisplay, window, Intern(property), 0, 4096, False,
                                              XA_ATOM, &actualType, &format, &count, &after, &data);
  bool supported = false;
  if (status == Success && data != nullptr && format == 32) {
    const Atom wanted = Intern(name);
    const long* atoms = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count && !supported; i++)
      supported = static_cast<Atom>(atoms[i]) == wanted;
  }
  if (data != nullptr) fXlib->free(data);
  return supported;
}

bool X11Desktop::ManagerSupports(const char* name) {
  return HasAtom(fXlib->defaultRootWindow(fDisplay), "_NET_SUPPORTED", name);
}

bool X11Desktop::IsMaximized(XWindow window) {
  return HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") ||
         HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

BackendFrameExtents X11Desktop::FrameExtents(XWindow window) {
  BackendFrameExtents extents;
  if (ReadExtents(window, &extents) || !ManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
    return extents;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  fXlib->sendEvent(fDisplay, fXlib->defaultRootWindow(fDisplay), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
  fXlib->flush(fDisplay);
  // Each read is a round trip to the server, by which time the manager has
  // usually answered; the events it causes are SDL's to handle later.
  const bigtime_t deadline = system_time() + kExtentsWait;
  while (!ReadExtents(window, &extents) && system_time() < deadline)
    snooze(kExtentsPoll);
  return extents;
}

void X11Desktop::PlaceForFrame(XWindow window, int32 x, int32 y,
                               const BackendFrameExtents& extents) {
  if (extents.left == 0 && extents.top == 0) return;
  fXlib->moveWindow(fDisplay, window, x - extents.left, y - extents.top);
  fXlib->flush(fDisplay);
}
