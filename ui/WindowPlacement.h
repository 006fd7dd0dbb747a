// Where the program's first windows go on a desktop that frames them. Each
// window is given as where its content should be and as the frame the
// desktop draws around that content; the answer moves windows only as far
// as it takes for no frame to cover another window's, keeping the content
// on the screen with its title bar. A window that lies below another moves
// down, one beside it moves right, so the arrangement stays as it was.
#pragma once

#include "interface/Rect.h"

#include <vector>

class WindowPlacement {
 public:
  struct Window {
    BRect content;    // where the window is meant to be
    BRect decorated;  // the same window with what the desktop adds around it
  };

  // The content's new top-left corner for each window, in the order given.
  static std::vector<BPoint> Arrange(const std::vector<Window>& windows, BRect screen);

 private:
  WindowPlacement() = delete;
};
