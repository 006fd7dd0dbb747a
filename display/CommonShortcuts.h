// The keys of "Controler"'s Play and Edit menus that other windows take as
// shortcuts, in one place, so that they work where the user is: the Play
// keys in every window, Undo and Redo also on the display, where drawing
// happens (in a rule list they would undo what the list does not show).
// Each goes to the engine, or to the application, which passes it on (Set
// Rule to the rule window).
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

  // Gives `window` each Play command's shortcut, and with `edits` each
  // Edit command's, sent to `engine` or to the application, unless a
  // shortcut of the window (its own menu's) has that key already.
  static void AddTo(BWindow* window, const BMessenger& engine, bool edits = false);
};
