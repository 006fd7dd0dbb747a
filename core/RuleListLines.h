// The lines of a rule-list document: one entry per line, the name, a tab,
// the rule text in the program's own notation (core/RuleText.h).
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

// Bytes of an entry's rule text that the reader keeps.
inline constexpr int32 kRuleTextLimit = 63;

// Finds the next entry line at or after *position. A line ends at a line
// feed, a carriage return, both together, or the end of the text. On
// success stores the rule word and the name, moves *position to the start of
// the next line and returns true; returns false at the end. The name is
// cleaned as every name is (RuleName::Clean); the rule text is cut to 63
// bytes, then read as a community rule (ParseRuleText) if it is one and
// with String2Rule otherwise. `nameCut` and `ruleTextCut`, when given, tell
// whether either part lost bytes to its limit.
bool ReadRule(const BString& text, int32* position, uint32* rule, BString* name,
              bool* nameCut = nullptr, bool* ruleTextCut = nullptr);

// Appends one entry line: name, tab, rule text, line feed. The name's bytes
// are written as they are.
void WriteRule(BString* text, uint32 rule, const char* name);
