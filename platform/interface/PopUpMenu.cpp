#include "interface/PopUpMenu.h"

#include "interface/Window.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/MenuTracker.h"

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout) {
  SetRadioMode(radioMode);
  if (labelFromMarked) SetLabelFromMarked(true);
}

BPopUpMenu::~BPopUpMenu() = default;

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool /*openAnyway*/, bool async) {
  // Already open (in a bar, a field or another Go): nothing to do.
  if (Window() != nullptr || fTracker != nullptr) return nullptr;
  MenuTracker::Result result;
  if (!async) {
    result.done = create_sem(0, "pop-up menu");
    if (result.done < 0) return nullptr;
  }
  BRect frame;
  BWindow* window = MenuTracker::NewMenuWindow(this, where, &frame);
  DisplayServer* server = DisplayServer::Running();
  uint32 buttons = server != nullptr ? server->Buttons() : 0;
  // The window tracks for itself; it is locked until Show() lets it run.
  auto* tracker = new MenuTracker(window, this, deliversMessage, async ? nullptr : &result);
  tracker->Start(-1, buttons != 0, false, where);
  window->Show();
  if (async) return nullptr;
  while (acquire_sem(result.done) == B_INTERRUPTED) {
  }
  delete_sem(result.done);
  return result.item;
}
