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
  // Tells this row from every other made in the process, also from one made
  // later at the same address: a drag names the row it carries by it.
  uint64 Serial() const { return fSerial; }

 private:
  uint32 fRule;
  uint64 fSerial;
};
