// The program's own text form of rule words, such as "a3456 A2B2C2":
// survival in lower case, a blank, birth in upper case.
#pragma once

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
