#include "rulelist/RuleItem.h"

// Outline level 1, expanded: the rows stand a little in from the edge.
RuleItem::RuleItem(const char* name, uint32 rule) : BStringItem(name, 1, true), fRule(rule) {}

RuleItem::~RuleItem() = default;
