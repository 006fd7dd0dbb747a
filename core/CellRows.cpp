/*
 * Carries the field's wrap: runs continue across row ends, and the two ghost rows repeat the
 * opposite real rows.
 */
#include "core/CellRows.h"

#include <algorithm>
#include <cstring>

void cell_rows::RefreshGhostRows(uint32* buffer, int32 width, int32 height) {
  const size_t words = static_cast<size_t>(width / 32);
  memcpy(buffer, buffer + static_cast<size_t>(height) * words, words * 4);
  memcpy(buffer + static_cast<size_t>(height + 1) * words, buffer + words, words * 4);
}

void cell_rows::SetRun(uint32* buffer, int32 width, int32 height, int64 row, int64 column,
                       int64 length, bool alive) {
  const int64 cells = static_cast<int64>(width) * height;
  if (cells <= 0) return;
  // Adding `cells` makes a negative remainder positive: in a field 64 wide and 32 high, row -1,
  // column 0 gives 1984, the start of row 31.
  int64 at = ((row * width + column) % cells + cells) % cells;
  length = std::min(length, cells);
  while (length > 0) {
    const int32 r = static_cast<int32>(at / width);
    const int32 c = static_cast<int32>(at % width);
    const int32 n = static_cast<int32>(std::min<int64>(length, width - c));
    SetRange(Row(buffer, width, r), c, c + n, alive);
    length -= n;
    at = (at + n) % cells;
  }
}
