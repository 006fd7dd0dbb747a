// The rule window's content: the rule diagram and a column of two buttons,
// "Alternate" and "Randomize". Every change of the rule, from a click, a
// button or a rule list, goes through the diagram and on to the engine.
#pragma once

#include "app/Messenger.h"
#include "interface/View.h"

#include <memory>

class BButton;
class BMessageRunner;
class RuleStateView;

class RulePanel : public BView {
 public:
  RulePanel(BPoint where, const BMessenger& engine);
  ~RulePanel() override;

  void MessageReceived(BMessage* message) override;
  void AttachedToWindow() override;
  void GetPreferredSize(float* width, float* height) override;

  uint32 Rule() const;
  // Shows the rule and sends it to the engine.
  void SetRule(uint32 rule);

  RuleStateView* Diagram() const { return fRuleView; }

 private:
  void OpenSetRule();
  void ShowActivity(bool show);
  void TakeActivity(BMessage* reply);

  BButton* fAlterButton;
  BButton* fRandomButton;
  RuleStateView* fRuleView;
  BMessenger fSetRuleDialog;  // while the Set Rule window is open
  // The engine's answer to the question of AttachedToWindow is still to
  // come, and the diagram's sends when it was asked.
  bool fAnswerDue = false;
  uint32 fSendsWhenAsked = 0;
  // While activity is shown: asks the engine for the counts ten times a
  // second, the answers coming here.
  std::unique_ptr<BMessageRunner> fActivityPoll;
};
