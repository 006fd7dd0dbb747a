// Named rules as plain text for other programs: one rule a line, the name,
// a tab and the rule in the slash form (`Life-ish<TAB>B2o/S2m34H`). Read
// back, a line may hold the rule in any of the community's three forms or
// in the program's own notation, with or without a name and a tab before
// it; without a name, the rule's text is its name.
#pragma once

#include "core/RuleName.h"
#include "support/String.h"
#include "support/SupportDefs.h"

#include <vector>

struct NamedRule {
  BString name;
  uint32 rule;
};

class RuleLines {
 public:
  // Bytes kept of a name, as a rule-list document keeps them.
  static const int32 kMaxName = RuleName::kMaxBytes;

  // One line, no line end. Tabs, line feeds and carriage returns in the
  // name become blanks, so that the line reads back as written.
  static BString Write(const char* name, uint32 rule);

  // Every line that holds a rule, in order; lines end at a line feed, a
  // carriage return or both. Lines of blanks alone are passed over; any
  // other line that is no rule is counted in `skipped`.
  static std::vector<NamedRule> Read(const char* text, int64 length, int32* skipped);

  // The rule text of a line: one of the three strict forms, or else the
  // program's own notation, which its lenient reader would take from any
  // text. Here it must be made of nothing but the notation's pieces (a
  // letter a, b or c of either case followed by counts 0 to 6, and blanks)
  // and name at least one class: "a3456 A2B2C2" is a rule, "B3/S23" and
  // "hello" are not.
  static bool ReadRule(const char* text, int32 length, uint32* rule);

  // Blanks, tabs, line feeds and carriage returns at either end gone, then
  // cleaned as every name is (RuleName::Clean).
  static BString CleanName(const char* name, int32 length);
};
