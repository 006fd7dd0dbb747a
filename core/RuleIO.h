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

// Finds the next entry line at or after *position. On success stores the
// rule word and the name (both parts cut to 63 bytes), moves *position to
// the start of the next line and returns true; returns false at the end.
bool ReadRule(const BString& text, int32* position, uint32* rule, BString* name);

// Appends one entry line: name, tab, rule text, line feed.
void WriteRule(BString* text, uint32 rule, const char* name);

// Writes the whole text with a single Write and returns that call's result.
ssize_t WriteString(BDataIO* destination, BString* text);
