// The window "Rule": the rule panel, which is its focus view and so the
// handler of every message sent to the window without a handler named —
// the road on which rule lists reach it.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

class RulePanel;

class RuleControlWindow : public BWindow {
 public:
  RuleControlWindow(BPoint where, BMessenger& engine);
  ~RuleControlWindow() override;

  // The close box only minimises: the window lives until the program ends.
  bool QuitRequested() override;

  RulePanel* Panel() const { return fRulePanel; }

 private:
  BMessenger fMessenger;
  RulePanel* fRulePanel;
};
