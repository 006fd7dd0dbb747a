// The Play commands and their keys, in one place: "Controler" shows them
// in its Play menu, and every other window of the program takes them as
// shortcuts that go to the engine, so they work wherever the user is.
#pragma once

#include "support/SupportDefs.h"

#include <span>

class BMessenger;
class BWindow;

class PlayShortcuts {
 public:
  struct Command {
    const char* label;
    uint32 what;  // an engine code
    char key;     // with the command key
  };

  static std::span<const Command> Commands();

  // Gives `window` each command's shortcut, sent to `engine`, unless a
  // shortcut of the window (its own menu's) has that key already.
  static void AddTo(BWindow* window, const BMessenger& engine);
};
