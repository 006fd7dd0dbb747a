// The Play commands and their keys, in one place: "Controler" shows them
// in its Play menu, and every other window of the program takes them as
// shortcuts, so they work wherever the user is. Each goes to the engine,
// or to the application, which passes it on (Set Rule to the rule window).
#pragma once

#include "support/SupportDefs.h"

#include <span>

class BMessenger;
class BWindow;

class PlayShortcuts {
 public:
  enum Route { kToEngine, kToApplication };
  struct Command {
    const char* label;
    uint32 what;
    char key;  // with the command key
    Route route;
  };

  static std::span<const Command> Commands();

  // Gives `window` each command's shortcut, sent to `engine` or to the
  // application, unless a shortcut of the window (its own menu's) has that
  // key already.
  static void AddTo(BWindow* window, const BMessenger& engine);
};
