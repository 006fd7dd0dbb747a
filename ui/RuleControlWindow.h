// The window "Rule": the rule panel, which is its focus view and so the
// handler of every message sent to the window without a handler named —
// the road on which rule lists reach it.
#pragma once

#include "app/Messenger.h"
#include "ui/ControlWindow.h"

class RulePanel;

class RuleControlWindow : public ControlWindow {
 public:
  RuleControlWindow(BPoint where, const BMessenger& engine);
  ~RuleControlWindow() override;

  RulePanel* Panel() const { return fRulePanel; }

 private:
  BMessenger fMessenger;
  RulePanel* fRulePanel;  // owned by the window as its child
};
