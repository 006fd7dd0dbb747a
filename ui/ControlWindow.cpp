/*
 * Sets up the shared window style and fits a window to its panel.
 */
#include "ui/ControlWindow.h"

#include "interface/View.h"

ControlWindow::ControlWindow(BRect frame, const char* title, uint32 flags)
    : MinimizingWindow(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                       flags | B_WILL_ACCEPT_FIRST_CLICK | B_ASYNCHRONOUS_CONTROLS,
                       B_CURRENT_WORKSPACE) {}

void ControlWindow::FitTo(BView* panel) {
  const BRect frame = panel->Frame();
  ResizeTo(frame.Width(), frame.Height());
  float width = 0;
  float height = 0;
  panel->GetPreferredSize(&width, &height);
  // The lower limit is 20 each way, so the window may become smaller than its panel's frame.
  SetSizeLimits(20, width, 20, height);
  SetZoomLimits(width, height);
}
