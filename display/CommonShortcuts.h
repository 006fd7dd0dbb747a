// The keys that work in every window of the program, in one place:
// "Controler" shows them in its Play and Edit menus, and every other window
// takes them as shortcuts, so they work wherever the user is (drawing on
// the display, say, then undoing it there). Each goes to the engine, or to
// the application, which passes it on (Set Rule to the rule window).
#pragma once

#include "support/SupportDefs.h"

#include <span>

class BMessenger;
class BWindow;

class CommonShortcuts {
 public:
  enum Menu { kPlayMenu, kEditMenu };
  enum Route { kToEngine, kToApplication };
  struct Command {
    Menu menu;
    const char* label;
    uint32 what;
    char key;          // with the command key
    uint32 modifiers;  // besides the command key
    Route route;
  };

  static std::span<const Command> Commands();

  // Gives `window` each command's shortcut, sent to `engine` or to the
  // application, unless a shortcut of the window (its own menu's) has that
  // key already.
  static void AddTo(BWindow* window, const BMessenger& engine);
};
