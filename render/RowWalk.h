// The loop that every one-to-four-bit row function shares: it reads the
// source eight cells at a time from any bit position, a 32-bit word at a
// time, and updates one destination word per eight cells with `update`.
#pragma once

#include "support/SupportDefs.h"

#include <cstring>

// Four destination words at once: the updates are the same bitwise and
// nibble-wise operations on every lane, so the compiler can run them on a
// vector register where the machine has one.
typedef uint32 row_words __attribute__((vector_size(16)));

// update(word, entry), called with uint32 and with row_words, returns the
// new destination word from the old one and the expansion entry of its
// eight cells. Only count / 8 whole groups are read and written; no source
// word past the one holding the last cell of the last group is touched.
template <typename Update>
inline void walk_row_1_4(const uint32* table, const uint32* source, int32 position,
                         void* destination, int32 count, Update update) {
  if (source == nullptr || destination == nullptr || position < 0 || count < 8) return;
  int32 groups = count / 8;
  const uint32* in = source + position / 32;
  const int shift = position % 32;
  uint32* out = static_cast<uint32*>(destination);

  auto put = [&](uint32 cells) {
    const row_words entries = {table[cells >> 24], table[(cells >> 16) & 0xFF],
                               table[(cells >> 8) & 0xFF], table[cells & 0xFF]};
    row_words words;
    std::memcpy(&words, out, sizeof(words));
    words = update(words, entries);
    std::memcpy(out, &words, sizeof(words));
    out += 4;
  };

  if (shift == 0) {
    for (; groups >= 4; groups -= 4)
      put(*in++);
  } else {
    for (; groups >= 4; groups -= 4, in++)
      put((in[0] << shift) | (in[1] >> (32 - shift)));
  }
  if (groups == 0) return;

  // One to three groups remain: 8 to 24 cells, which reach into the next
  // word only when they do not fit in the rest of this one.
  uint32 cells = in[0] << shift;
  if (shift + groups * 8 > 32) cells |= in[1] >> (32 - shift);
  for (int g = 0; g < groups; g++) {
    out[g] = update(out[g], table[cells >> 24]);
    cells <<= 8;
  }
}
