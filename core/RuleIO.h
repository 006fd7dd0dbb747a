// The text form of rule words (such as "a3456 A2B2C2": survival in lower
// case, a blank, birth in upper case) and the line functions of rule-list
// documents: one entry per line, the name, a tab, the rule text.
#pragma once

#include "support/DataIO.h"
#include "support/String.h"
#include "support/SupportDefs.h"

// Class bits (1 << class) by live-neighbour count for the three kinds of
// arrangement A, B and C; 0 where a count names no class.
extern const uint32 aa[7];
extern const uint32 bb[7];
extern const uint32 cc[7];
// The class bits in writing order: A0-A6, B2-B4, C2-C4.
extern const uint32 BITS[13];

// Only bits 0-12 and 16-28 are written; the blank is always there.
BString Rule2String(uint32 rule);

// Lenient: never fails, skips what it does not understand; a letter's case
// alone says which half its digits go to.
uint32 String2Rule(const BString& text);

// Appends what `source` yields, read in pieces of 1024 bytes, until a piece
// comes back short or the total has reached `limit` (the piece that reaches
// it is kept whole; the first piece is always read). Returns the number of
// bytes appended or the first negative status of a read.
int32 ReadString(BDataIO* source, BString* text, uint32 limit);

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

// Writes the whole text with a single Write and returns that call's result.
ssize_t WriteString(BDataIO* destination, BString* text);
