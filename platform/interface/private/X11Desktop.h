// What a window manager on X11 is told and asked beyond what SDL covers:
// dialogs and the windows they serve, the buttons a window allows, and the
// frame the manager adds around a window. It uses the Xlib that SDL loaded
// (the program does not link it), on SDL's connection, so on the server
// thread only.
#pragma once

#include "interface/private/BackendWindowSpec.h"

#include <memory>
#include <vector>

struct _XDisplay;

class X11Desktop {
 public:
  using XWindow = unsigned long;

  // Null when SDL runs on another desktop or its Xlib cannot be reached.
  static std::unique_ptr<X11Desktop> Open(_XDisplay* display);
  ~X11Desktop();

  // Marks `window` as a dialog of `owner`, or (owner 0) as a normal window.
  void SetTransientFor(XWindow window, XWindow owner);
  // Tells the manager which of its functions and title bar buttons the
  // window's flags (B_NOT_ZOOMABLE and the like) leave. One that leaves
  // them all gets no hints: the manager's defaults.
  void SetAllowedActions(XWindow window, uint32 flags);
  // What the window manager adds around the window. For one it does not
  // manage yet, the manager is asked, and answers within a moment.
  BackendFrameExtents FrameExtents(XWindow window);
  // Whether the manager holds the window maximised.
  bool IsMaximized(XWindow window);
  // Moves the window so that its content lands at (x, y): a manager puts
  // the frame, not the content, where a window is asked to go.
  void PlaceForFrame(XWindow window, int32 x, int32 y, const BackendFrameExtents& extents);

 private:
  struct Xlib;
  X11Desktop(_XDisplay* display, std::unique_ptr<Xlib> xlib);
  bool ReadExtents(XWindow window, BackendFrameExtents* extents);
  // At most `most` 32-bit items of the window's `property` of `type`.
  std::vector<long> Longs(XWindow window, const char* property, unsigned long type, long most);
  bool ManagerSupports(const char* atom);
  // Whether the window's list of atoms `property` holds `name`.
  bool HasAtom(XWindow window, const char* property, const char* name);
  unsigned long Intern(const char* name);

  _XDisplay* fDisplay;
  std::unique_ptr<Xlib> fXlib;
};
