// The Edit menu of "Controler" for the cells: Undo and Redo of the user's
// last changes, which the engine keeps; what a user does to the selected
// block, and the exchange of cells with the desktop's clipboard as
// RLE text, the form that Export Pattern writes and other simulators paste.
// A handler of the window, it runs on the window's thread.
#pragma once

#include "app/Handler.h"
#include "app/Messenger.h"
#include "support/SupportDefs.h"

class BMenu;
class BMessage;

class FieldEditing : public BHandler {
 public:
  // A paste's answer reads like an import's: it goes to `placed`, which
  // shows the new rule or what went wrong.
  FieldEditing(const BMessenger& engine, const BMessenger& placed);

  // The "Edit" menu; its cut, copy and paste items target this handler,
  // which must be in a window by then, the others the engine.
  BMenu* MakeMenu();
  // Asks the engine what there is to undo and redo, and enables Undo and
  // Redo to match; both stay enabled when the engine does not answer in
  // time (an empty Undo does nothing there). For the window's
  // MenusBeginning, which also runs before a shortcut.
  void UpdateHistoryItems();
  // The menu's messages and the engine's answers to cut and copy.
  void MessageReceived(BMessage* message) override;

 private:
  BMessenger fEngine;
  BMessenger fPlaced;
  BMenu* fMenu = nullptr;  // owned by the menu bar
};
