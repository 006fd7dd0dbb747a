// "Controler"'s Edit menu: Undo and Redo of the user's last changes to the
// cells, which the engine keeps. The items are enabled as the engine's
// history says each time the window's menus open or a shortcut is typed.
#pragma once

#include "app/Messenger.h"
#include "interface/Menu.h"

class EditMenu : public BMenu {
 public:
  explicit EditMenu(const BMessenger& engine);

  // Asks the engine what there is to undo and redo, and enables the items
  // to match; both stay enabled when the engine does not answer in time
  // (an empty Undo does nothing there).
  void UpdateItems();

 private:
  BMessenger fEngine;
};
