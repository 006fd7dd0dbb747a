// One row of a rule list: the rule's name, shown as the row's text, and its
// rule word.
#pragma once

#include "interface/StringItem.h"

class RuleItem : public BStringItem {
 public:
  RuleItem(const char* name, uint32 rule);
  ~RuleItem() override;

  uint32 Rule() const { return fRule; }
  void SetRule(uint32 rule) { fRule = rule; }

 private:
  uint32 fRule;
};
