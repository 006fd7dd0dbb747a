// A window whose close box only minimises it: it lives until the program
// quits it directly. The display and the control windows are all such.
#pragma once

#include "interface/Window.h"

class MinimizingWindow : public BWindow {
 public:
  using BWindow::BWindow;

  // Minimises the window and refuses to quit.
  bool QuitRequested() override;
  // Files dropped on it go to the application.
  void MessageReceived(BMessage* message) override;
};
