/*
 * Builds the Edit menu and carries cells between the engine and the clipboard. Cut and Copy go out
 * as requests whose answers come back to this handler later, and only then is the clipboard
 * written. Paste runs the other way: the clipboard is read first, and the engine's answer goes to
 * fPlaced. The remaining items go straight to the engine.
 */
#include "ui/FieldEditing.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "display/CommonShortcuts.h"
#include "interface/InterfaceDefs.h"
#include "interface/Menu.h"
#include "interface/MenuItem.h"
#include "support/Beep.h"
#include "support/TypeConstants.h"
#include "ui/ControlProtocol.h"

#include <string>

namespace cp = control_protocol;
namespace ep = engine_protocol;

namespace {

// The engine answers between two generations; a busy one is not waited for.
const bigtime_t kAskTimeout = 250000;

BMenuItem* Item(const char* label, uint32 command, char shortcut, const BMessenger& target) {
  BMenuItem* item = new BMenuItem(label, new BMessage(command), shortcut, 0);
  item->SetTarget(target);
  return item;
}

}  // namespace

FieldEditing::FieldEditing(const BMessenger& engine, const BMessenger& placed)
    : BHandler("FieldEditing"), fEngine(engine), fPlaced(placed) {}

BMenu* FieldEditing::MakeMenu() {
  const BMessenger self(this);
  BMenu* menu = new BMenu("Edit", B_ITEMS_IN_COLUMN);
  // Kept for UpdateHistoryItems, which does nothing until the menu is made.
  fMenu = menu;
  // Undo and Redo, whose keys every window takes.
  for (const CommonShortcuts::Command& command : CommonShortcuts::Commands()) {
    if (command.menu != CommonShortcuts::kEditMenu) continue;
    BMenuItem* item = Item(command.label, command.what, command.key, fEngine);
    // Item() sets the key with no extra modifier; this replaces it with the command's own.
    item->SetShortcut(command.key, command.modifiers);
    menu->AddItem(item);
  }
  menu->AddSeparatorItem();
  menu->AddItem(Item("Cut", cp::kEditCut, 'X', self));
  menu->AddItem(Item("Copy", cp::kEditCopy, 'C', self));
  menu->AddItem(Item("Paste", cp::kEditPaste, 'V', self));
  menu->AddSeparatorItem();
  menu->AddItem(Item("Clear", ep::kClearCells, 0, fEngine));
  menu->AddItem(Item("Clear Outside", ep::kClearOutside, 0, fEngine));
  menu->AddItem(Item("Fill Randomly", ep::kFillCells, 0, fEngine));
  menu->AddSeparatorItem();
  menu->AddItem(Item("Select All", ep::kSelectAll, 'A', fEngine));
  return menu;
}

void FieldEditing::UpdateHistoryItems() {
  if (fMenu == nullptr) return;
  BMessage request(ep::kGetHistory);
  BMessage reply;
  // Both counts start at 1, so without a matching answer the items end up enabled; a count of 0
  // disables its item.
  int32 undo = 1;
  int32 redo = 1;
  if (fEngine.SendMessage(&request, &reply, kAskTimeout, kAskTimeout) == B_OK &&
      reply.what == ep::kGetHistory) {
    reply.FindInt32(ep::kUndoField, &undo);
    reply.FindInt32(ep::kRedoField, &redo);
  }
  if (BMenuItem* item = fMenu->FindItem(ep::kUndo)) item->SetEnabled(undo > 0);
  if (BMenuItem* item = fMenu->FindItem(ep::kRedo)) item->SetEnabled(redo > 0);
}

void FieldEditing::MessageReceived(BMessage* message) {
  switch (message->what) {
    case cp::kEditCut:
    case cp::kEditCopy: {
      BMessage request(message->what == cp::kEditCut ? ep::kCutCells : ep::kCopyCells);
      // Names this handler for the answer and does not wait for it, so the window's thread goes on
      // while the engine is busy.
      fEngine.SendMessage(&request, this);
      return;
    }
    // The engine's answers, under the same codes as the requests sent above.
    case ep::kCutCells:
    case ep::kCopyCells: {
      const void* text = nullptr;
      ssize_t size = 0;
      // The text is built from its size, so it needs no closing null.
      if (message->FindData(ep::kTextField, B_RAW_TYPE, &text, &size) != B_OK ||
          !BClipboard::PutText(std::string(static_cast<const char*>(text), size)))
        beep();  // nothing selected
      return;
    }
    case cp::kEditPaste: {
      std::string text;
      if (!BClipboard::TakeText(&text)) {
        beep();
        return;
      }
      BMessage request(ep::kPasteCells);
      request.AddData(ep::kTextField, B_RAW_TYPE, text.data(), static_cast<ssize_t>(text.size()),
                      false);
      fEngine.SendMessage(&request, fPlaced);
      return;
    }
    default:
      BHandler::MessageReceived(message);
      return;
  }
}
