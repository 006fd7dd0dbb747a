// Operations on the rule word: bits 0-12 say which neighbourhood classes keep
// a live cell alive, bits 16-28 which ones make a dead cell alive. Bits 13-15
// and 29-31 are spare and never change a result.
#pragma once

#include "support/SupportDefs.h"

// Entry i is the bit of the class complementary to class i (live and dead
// neighbours swapped); entries 13-15 are 0.
extern const uint16 ALTER_MAP[16];

// Entry i is the set of terms whose exclusive-or is 1 exactly on the
// neighbourhoods of class i; entries 13-15 are 0.
extern const uint16 ARITHMETIC_MAP[16];

// Whether an empty region fills in one generation and empties in the next,
// making the background blink.
bool CanFlash(uint32 rule);

// The rule under which dead cells behave as live cells of the inverted
// pattern do under `rule`.
uint32 AlternateRule(uint32 rule);

// The coefficient word: for each half, which terms take part in the
// exclusive-or that gives a cell's next state.
uint32 ArithmeticRule(uint32 rule);
