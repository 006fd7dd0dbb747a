// A keyboard shortcut of a window: the command key (Ctrl) with `key` plus
// `modifiers`, and the message it sends. The window owns the message.
#pragma once

#include "app/Messenger.h"
#include "support/SupportDefs.h"

class BHandler;
class BMenuItem;
class BMessage;

struct WindowShortcut {
  uint32 key;
  uint32 modifiers;
  BMessage* message;
  BHandler* target;  // null: the window itself
  int kind;          // 0 window/target, 1 application, 2 focus view, 3 menu item, 4 messenger
  BMenuItem* item = nullptr;
  BMessenger messenger = BMessenger();
};
