// "Set Rule": a small window holding the rule in force as text, all of it
// selected. Enter or "OK" reads what is there — the slash, lower-case or
// MAP form, or the program's own notation — and sends the rule, as a rule
// list does, to the rule panel, which installs it through its diagram.
// Text that is no rule leaves the window open and says, under the field,
// what is wrong and where; Escape, "Cancel" or the close box close it.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

#include <string>
#include <vector>

class BStringView;
class BTextControl;

class SetRuleDialog : public BWindow {
 public:
  // Built hidden; the text is `rule` in the slash form. The rule goes to
  // `target` as kSetRule with the int32 "rule".
  SetRuleDialog(BPoint where, uint32 rule, const BMessenger& target);
  ~SetRuleDialog() override;

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  BTextControl* TextControl() const { return fTextControl; }
  // What the reader said of the last text that was no rule, or "".
  const char* Error() const { return fError.c_str(); }

 private:
  void Apply();
  void ShowError(const char* error);

  BMessenger fTarget;
  BTextControl* fTextControl;
  std::vector<BStringView*> fErrorLines;
  std::string fError;
  bool fApplied = false;
};
