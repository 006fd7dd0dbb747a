// Rule words in the notations other hexagonal simulators share:
//   slash form   B2o/S2m34H  (birth, survival, H for the hexagonal grid)
//   lower case   b2os2m34h
//   MAP          MAP + 22 base64 characters, one bit per arrangement of the
//                seven cells NW, N, W, centre, E, S, SE of a grid that is
//                ours mirrored left to right.
// The letters o, m, p after the counts 2, 3 and 4 are our kinds A, B, C.
// Unlike String2Rule these readers reject what they do not understand and
// say what is wrong and where.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

struct RuleParseResult {
  bool ok = false;
  uint32 rule = 0;      // bits 13-15 and 29-31 always clear
  BString error;        // empty when ok
  int32 position = -1;  // byte offset of the fault in the text; -1 when ok
};

// Letters in the order o, m, p; a bare digit when all of a count's classes
// are set. Spare bits are not written.
BString RuleToSlashText(uint32 rule);
BString RuleToLowerText(uint32 rule);
BString RuleToMapText(uint32 rule);

// Any of the three forms, with blanks around it allowed. The slash form and
// the lower-case form are one grammar: letters of any case, the slash
// optional, counts in any order, each count at most once; after a digit,
// '-' excludes the letters that follow (3-p is 3o and 3m).
RuleParseResult ParseRuleText(const char* text, int32 length);
RuleParseResult ParseRuleText(const BString& text);

// The class (0-12) of a set of live neighbours, bit k of `neighbours` for
// the k-th direction of the cycle E, NE, NW, W, SW, SE.
int32 NeighbourClass(uint32 neighbours);

// One cell of the rule diagram, bit 0-12 (survival) or 16-28 (birth), in
// words and in the slash form: "Survival on 2 neighbours, one apart (S2m)".
// Empty for a spare bit.
BString RuleBitText(int32 bit);
