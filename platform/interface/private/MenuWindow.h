// The borderless window an open menu shows in. It only draws: its tracker,
// in the window that opened the menu, handles the input. The menu is not
// the window's to delete: if the window goes first (quit from elsewhere),
// it lets go of the menu.
#pragma once

#include "interface/Window.h"

class BMenu;

class MenuWindow : public BWindow {
 public:
  MenuWindow(BRect frame, BMenu* menu);
  ~MenuWindow() override;

 private:
  BMenu* fMenu;
};
