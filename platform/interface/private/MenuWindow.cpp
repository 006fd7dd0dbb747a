/*
 * Builds a menu's pop-up window and detaches the menu again on destruction.
 */
#include "interface/private/MenuWindow.h"

#include "interface/Menu.h"

MenuWindow::MenuWindow(BRect frame, BMenu* menu)
    : BWindow(frame, menu->Name() != nullptr ? menu->Name() : "menu", B_NO_BORDER_WINDOW_LOOK,
              B_FLOATING_ALL_WINDOW_FEEL,
              B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                  B_NOT_MINIMIZABLE),
      fMenu(menu) {}

MenuWindow::~MenuWindow() {
  // A menu already taken out, or attached elsewhere, is left alone.
  if (fMenu->Window() == this) RemoveChild(fMenu);
}
