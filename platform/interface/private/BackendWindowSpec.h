// How a window is to be made: device pixels, screen coordinates.
#pragma once

#include "interface/InterfaceDefs.h"
#include "interface/private/IntRect.h"

#include <string>

struct BackendWindowSpec {
  std::string title;
  IntRect frame;  // the content on the screen
  window_look look = B_TITLED_WINDOW_LOOK;
  window_feel feel = B_NORMAL_WINDOW_FEEL;
  uint32 flags = 0;
};
