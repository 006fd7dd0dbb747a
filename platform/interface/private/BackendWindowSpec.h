// How a window is to be made: device pixels, screen coordinates.
#pragma once

#include "interface/InterfaceDefs.h"
#include "interface/private/IntRect.h"

#include <string>
#include <vector>

struct BackendWindowSpec {
  std::string title;
  IntRect frame;  // the content on the screen
  window_look look = B_TITLED_WINDOW_LOOK;
  window_feel feel = B_NORMAL_WINDOW_FEEL;
  uint32 flags = 0;
  int32 transientFor = -1;  // the window it serves (a dialog), or -1
};

// What the desktop adds around a window's content: title bar and borders.
struct BackendFrameExtents {
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;
};

// A picture for the desktop to show for windows: 0xAARRGGBB words, row by row.
struct BackendIcon {
  std::vector<uint32> pixels;
  int32 width = 0;
  int32 height = 0;
};
