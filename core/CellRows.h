// Row-level access to a cell buffer of Combrix's layout: height + 2 rows of
// width / 32 words, a ghost row first and last, the leftmost cell of a word
// in its most significant bit.
#pragma once

#include "support/SupportDefs.h"

namespace cell_rows {

// Real row `row` (0 at the top) of the buffer.
inline uint32* Row(uint32* buffer, int32 width, int32 row) {
  return buffer + static_cast<size_t>(row + 1) * static_cast<size_t>(width / 32);
}
inline const uint32* Row(const uint32* buffer, int32 width, int32 row) {
  return buffer + static_cast<size_t>(row + 1) * static_cast<size_t>(width / 32);
}

inline bool IsAlive(const uint32* row, int32 column) {
  return (row[column / 32] >> (31 - column % 32)) & 1;
}

// Cells [from, to) of a row set alive or dead.
inline void SetRange(uint32* row, int32 from, int32 to, bool alive) {
  while (from < to) {
    const int32 word = from / 32;
    const int32 first = from % 32;
    const int32 last = to - word * 32 < 32 ? to - word * 32 : 32;
    const uint32 high = 0xFFFFFFFFu >> first;
    const uint32 low = last == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> last);
    if (alive)
      row[word] |= high & low;
    else
      row[word] &= ~(high & low);
    from = word * 32 + last;
  }
}

// `length` cells from (row, column) on along the field's helix, set alive
// or dead: past the right edge a row goes on at the start of the next one,
// and the last row at the start of the first. At most one field's worth.
void SetRun(uint32* buffer, int32 width, int32 height, int64 row, int64 column, int64 length,
            bool alive);

// The ghost rows copy the last and the first real row again, so that the
// generator sees the field's wrap.
void RefreshGhostRows(uint32* buffer, int32 width, int32 height);

}  // namespace cell_rows
