// What BWindow's implementation files, the rest of the kit and the test
// driver share of a window's internals.
#pragma once

#include "interface/Window.h"

class ServerWindow;

class WindowPrivate {
 public:
  // The longest side a window may have.
  static constexpr float kMaxSide = 16383;

  // The window's record in the display server; null before it has one.
  static ServerWindow* ServerWindowOf(const BWindow* window) { return window->_ServerWindow(); }
};
