// The loop that every one-to-four-bit row function shares: it reads the
// source eight cells at a time from any bit position, a 32-bit word at a
// time, and updates one destination word per eight cells with `update`.
#pragma once

#include "support/SupportDefs.h"

// update(word, entry) returns the new destination word from the old one and
// the expansion entry of the eight cells. Only count / 8 whole groups are
// read and written; no source word past the one holding the last cell of
// the last group is touched.
template <typename Update>
inline void walk_row_1_4(const uint32* table, const uint32* source, int32 position, void* destination,
                         int32 count, Update update) {
  if (source == nullptr || destination == nullptr || position < 0 || count < 8)
    return;
  int32 groups = count / 8;
  const uint32* in = source + position / 32;
  const int shift = position % 32;
  uint32* out = static_cast<uint32*>(destination);

  auto put = [&](uint32 cells) {
    out[0] = update(out[0], table[cells >> 24]);
    out[1] = update(out[1], table[(cells >> 16) & 0xFF]);
    out[2] = update(out[2], table[(cells >> 8) & 0xFF]);
    out[3] = update(out[3], table[cells & 0xFF]);
    out += 4;
  };

  if (shift == 0) {
    for (; groups >= 4; groups -= 4)
      put(*in++);
  } else {
    for (; groups >= 4; groups -= 4, in++)
      put((in[0] << shift) | (in[1] >> (32 - shift)));
  }
  if (groups == 0)
    return;

  // One to three groups remain: 8 to 24 cells, which reach into the next
  // word only when they do not fit in the rest of this one.
  uint32 cells = in[0] << shift;
  if (shift + groups * 8 > 32)
    cells |= in[1] >> (32 - shift);
  for (int g = 0; g < groups; g++) {
    out[g] = update(out[g], table[cells >> 24]);
    cells <<= 8;
  }
}
