// What the two control windows share: a titled window that takes the first
// click and whose close box only minimises it, sized by its one panel.
#pragma once

#include "display/MinimizingWindow.h"

class BView;

class ControlWindow : public MinimizingWindow {
 protected:
  // `flags` are added to B_WILL_ACCEPT_FIRST_CLICK and B_ASYNCHRONOUS_CONTROLS.
  ControlWindow(BRect frame, const char* title, uint32 flags);

  // The constructors' last step, once `panel` is a child: the window takes
  // the panel's frame and may grow no further than the panel's preferred size.
  void FitTo(BView* panel);
};
