// Play > Show Activity in "Controler": a handler of the window that marks
// and unmarks the item and tells the rule window to show the transitions'
// activity over its diagram or to stop.
#pragma once

#include "app/Handler.h"
#include "app/Messenger.h"

class BMenuItem;

class ActivitySwitch : public BHandler {
 public:
  ActivitySwitch();

  // The menu item, targeting this handler; add the handler to the window
  // first. Made once; the menu owns it.
  BMenuItem* MakeItem();
  // The rule window.
  void SetRuleTarget(const BMessenger& target) { fRuleTarget = target; }

  void MessageReceived(BMessage* message) override;

 private:
  BMenuItem* fItem = nullptr;
  BMessenger fRuleTarget;
};
