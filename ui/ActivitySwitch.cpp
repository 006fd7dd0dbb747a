/*
 * Flips the mark on its menu item at each kShowActivity message and sends the rule target the new
 * state as 1 or 0. The mark itself is the only record of the state, so messages before MakeItem go
 * to BHandler.
 */
#include "ui/ActivitySwitch.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/MenuItem.h"
#include "ui/ControlProtocol.h"

ActivitySwitch::ActivitySwitch() : BHandler("activity switch") {}

BMenuItem* ActivitySwitch::MakeItem() {
  fItem = new BMenuItem("Show Activity", new BMessage(control_protocol::kShowActivity), 0, 0);
  fItem->SetTarget(this);
  return fItem;
}

void ActivitySwitch::MessageReceived(BMessage* message) {
  if (message->what != control_protocol::kShowActivity || fItem == nullptr) {
    BHandler::MessageReceived(message);
    return;
  }
  const bool show = !fItem->IsMarked();
  fItem->SetMarked(show);
  BMessage tell(control_protocol::kShowActivity);
  tell.AddInt32(engine_protocol::kValueField, show ? 1 : 0);
  fRuleTarget.SendMessage(&tell);
}
