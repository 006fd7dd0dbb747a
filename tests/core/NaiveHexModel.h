// A per-cell reference for one generation, written without the term
// formulas: each cell's six neighbours are looked up one by one at their
// linear distances over the stored buffer, ghost rows included, and the
// class of their arrangement is found from counts and adjacency.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

namespace naive {

// Neighbour directions in cyclic order around a cell.
enum Direction { kE, kNE, kNW, kW, kSW, kSE, kDirections };

inline bool Cell(const uint32* buffer, int64 index) {
  return (buffer[index / 32] >> (31 - index % 32)) & 1;
}

inline void SetCell(uint32* buffer, int64 index, bool alive) {
  const uint32 bit = 1u << (31 - index % 32);
  if (alive)
    buffer[index / 32] |= bit;
  else
    buffer[index / 32] &= ~bit;
}

// Steps from direction a to direction b the short way round the cycle.
inline int Distance(int a, int b) {
  const int d = a > b ? a - b : b - a;
  return d < kDirections - d ? d : kDirections - d;
}

// The neighbourhood class of a set of live neighbours (one flag per
// direction): 13 classes up to rotation and reflection.
inline int ClassOf(const bool alive[kDirections]) {
  int count = 0;
  for (int i = 0; i < kDirections; i++)
    count += alive[i];
  switch (count) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 5:
      return 11;
    case 6:
      return 12;
    default:
      break;
  }
  if (count == 2 || count == 4) {
    // The pair that stands out: the live pair, or the dead pair.
    const bool wanted = count == 2;
    int pair[2];
    int found = 0;
    for (int i = 0; i < kDirections; i++)
      if (alive[i] == wanted) pair[found++] = i;
    const int base = count == 2 ? 2 : 8;  // adjacent, one apart, opposite
    return base + Distance(pair[0], pair[1]) - 1;
  }
  // Three live neighbours: count the live pairs that are adjacent.
  int adjacentPairs = 0;
  for (int i = 0; i < kDirections; i++)
    if (alive[i] && alive[(i + 1) % kDirections]) adjacentPairs++;
  if (adjacentPairs == 2) return 5;  // three consecutive
  if (adjacentPairs == 1) return 6;  // a pair and the one opposite a member
  return 7;                          // every other neighbour
}

// One generation from src into dst, both `words` long with `wordsPerRow`
// words per row: rows 1 to R - 2 are computed, then the ghost rows copied.
inline void Generate(const uint32* src, uint32* dst, int32 words, int32 wordsPerRow, uint32 rule) {
  const int64 width = 32 * static_cast<int64>(wordsPerRow);
  const int64 rows = words / wordsPerRow;
  for (int64 r = 1; r <= rows - 2; r++) {
    for (int64 x = 0; x < width; x++) {
      const int64 i = r * width + x;
      bool around[kDirections];
      around[kE] = Cell(src, i + 1);
      around[kNE] = Cell(src, i - width + 1);
      around[kNW] = Cell(src, i - width);
      around[kW] = Cell(src, i - 1);
      around[kSW] = Cell(src, i + width - 1);
      around[kSE] = Cell(src, i + width);
      const int cls = ClassOf(around);
      const int bit = Cell(src, i) ? cls : 16 + cls;
      SetCell(dst, i, (rule >> bit) & 1);
    }
  }
  for (int64 x = 0; x < width; x++) {
    SetCell(dst, (rows - 1) * width + x, Cell(dst, width + x));
    SetCell(dst, x, Cell(dst, (rows - 2) * width + x));
  }
}

}  // namespace naive
