// A menu opened on its own at a point, or as the menu of a menu field.
#pragma once

#include "interface/Menu.h"

class BPopUpMenu : public BMenu {
 public:
  BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
             menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BPopUpMenu() override;

  // Opens at `where` (screen), tracks until chosen or dismissed; returns the item or null.
  // With `deliversMessage` the chosen item is also invoked. `async` returns
  // null at once and leaves the menu open. `openAnyway` is accepted for
  // compatibility: the menu always opens.
  BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
                bool async = false);
};
