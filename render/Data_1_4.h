// The expansion of eight one-bit cells into eight four-bit pixels: entry b
// holds the cells of byte b, the most significant bit first, as pixels of 15
// (alive) or 0 (dead) in memory order, ready to be stored as one word.
#pragma once

#include "support/SupportDefs.h"

class Data_1_4 {
 public:
  Data_1_4();

  // Bits 4k to 4k + 3 set for every bit k of the byte that is set.
  static uint32 data_val(unsigned char byte);

  const uint32* Table() const { return table; }

 protected:
  uint32 table[256];
};
