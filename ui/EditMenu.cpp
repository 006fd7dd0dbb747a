/*
 * Builds the two items and sets their enabled state from the engine's history counts, which are
 * asked for synchronously: the caller waits for the answer or the timeout.
 */
#include "ui/EditMenu.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/InterfaceDefs.h"
#include "interface/MenuItem.h"

namespace ep = engine_protocol;

namespace {

// The engine answers between two generations; a busy one is not waited for.
const bigtime_t kAskTimeout = 250000;

}  // namespace

EditMenu::EditMenu(const BMessenger& engine) : BMenu("Edit", B_ITEMS_IN_COLUMN), fEngine(engine) {
  AddItem(new BMenuItem("Undo", new BMessage(ep::kUndo), 'Z', 0));
  AddItem(new BMenuItem("Redo", new BMessage(ep::kRedo), 'Z', B_SHIFT_KEY));
  // Reaches only the items already present, so it follows both AddItem calls.
  SetTargetForItems(engine);
}

void EditMenu::UpdateItems() {
  BMessage request(ep::kGetHistory);
  BMessage reply;
  // The 1 stands, and enables the item, when the send fails or the answer has another code.
  int32 undo = 1;
  int32 redo = 1;
  if (fEngine.SendMessage(&request, &reply, kAskTimeout, kAskTimeout) == B_OK &&
      reply.what == ep::kGetHistory) {
    reply.FindInt32(ep::kUndoField, &undo);
    reply.FindInt32(ep::kRedoField, &redo);
  }
  if (BMenuItem* item = FindItem(ep::kUndo)) item->SetEnabled(undo > 0);
  if (BMenuItem* item = FindItem(ep::kRedo)) item->SetEnabled(redo > 0);
}
