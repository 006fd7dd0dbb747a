// The 26 rules next to a rule: each differs from it in one bit of the rule
// diagram, and is named by that bit in the slash notation, "+B2m" when the
// neighbour adds the transition and "−S4p" when it takes it away.
#pragma once

#include "support/SupportDefs.h"

#include <string>
#include <vector>

struct NeighbourRule {
  uint32 rule;
  int32 bit;          // the rule word's bit that differs
  std::string label;  // UTF-8
};

// Survival bits first (S0 to S6), then birth (B0 to B6), as the diagram's
// rows read.
std::vector<NeighbourRule> NeighbourRules(uint32 rule);
