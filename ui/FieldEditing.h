// The Edit menu of "Controler" for the cells: what a user does to the
// selected block, and the exchange of cells with the desktop's clipboard as
// RLE text, the form that Export Pattern writes and other simulators paste.
// It belongs to the window and runs on its thread.
#pragma once

#include "app/Messenger.h"
#include "support/SupportDefs.h"

class BMenu;
class BMessage;

class FieldEditing {
 public:
  // What the menu's items send to the window.
  enum : uint32 {
    CUT = 'FeCt',
    COPY = 'FeCp',
    PASTE = 'FePs',
  };

  explicit FieldEditing(const BMessenger& engine);

  // The "Edit" menu; its cut, copy and paste items target `window`, the
  // others the engine.
  BMenu* MakeMenu(const BMessenger& window) const;
  // The menu's messages for the window and the engine's answers to cut and
  // copy; false for any other message. A paste's answer, which reads like
  // an import's, is left to the window.
  bool MessageReceived(BMessage* message, const BMessenger& window);

 private:
  BMessenger fEngine;
};
