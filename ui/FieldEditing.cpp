#include "ui/FieldEditing.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/Menu.h"
#include "interface/MenuItem.h"
#include "support/Beep.h"
#include "support/TypeConstants.h"

#include <string>

namespace ep = engine_protocol;

namespace {

BMenuItem* Item(const char* label, uint32 command, char shortcut, const BMessenger& target) {
  BMenuItem* item = new BMenuItem(label, new BMessage(command), shortcut, 0);
  item->SetTarget(target);
  return item;
}

}  // namespace

FieldEditing::FieldEditing(const BMessenger& engine) : fEngine(engine) {}

BMenu* FieldEditing::MakeMenu(const BMessenger& window) const {
  BMenu* menu = new BMenu("Edit", B_ITEMS_IN_COLUMN);
  menu->AddItem(Item("Cut", CUT, 'X', window));
  menu->AddItem(Item("Copy", COPY, 'C', window));
  menu->AddItem(Item("Paste", PASTE, 'V', window));
  menu->AddSeparatorItem();
  menu->AddItem(Item("Clear", ep::kClearCells, 0, fEngine));
  menu->AddItem(Item("Clear Outside", ep::kClearOutside, 0, fEngine));
  menu->AddItem(Item("Fill Randomly", ep::kFillCells, 0, fEngine));
  menu->AddSeparatorItem();
  menu->AddItem(Item("Select All", ep::kSelectAll, 'A', fEngine));
  return menu;
}

bool FieldEditing::MessageReceived(BMessage* message, const BMessenger& window) {
  switch (message->what) {
    case CUT:
    case COPY: {
      BMessage request(message->what == CUT ? ep::kCutCells : ep::kCopyCells);
      fEngine.SendMessage(&request, window);
      return true;
    }
    case ep::kCutCells:
    case ep::kCopyCells: {
      const void* text = nullptr;
      ssize_t size = 0;
      if (message->FindData(ep::kTextField, B_RAW_TYPE, &text, &size) != B_OK ||
          !BClipboard::PutText(std::string(static_cast<const char*>(text), size)))
        beep();  // nothing selected
      return true;
    }
    case PASTE: {
      std::string text;
      if (!BClipboard::TakeText(&text)) {
        beep();
        return true;
      }
      BMessage request(ep::kPasteCells);
      request.AddData(ep::kTextField, B_RAW_TYPE, text.data(), static_cast<ssize_t>(text.size()),
                      false);
      fEngine.SendMessage(&request, window);
      return true;
    }
    default:
      return false;
  }
}
