// One generation of the hexagonal automaton over a cell buffer of 32-bit
// words (bit 31 the leftmost cell), one ghost row above and below the real
// rows. Neighbours lie at linear distances +-1, +-W and +-(W - 1), W being
// the row width in cells, so a row's end joins the next row's start.
#pragma once

#include "support/SupportDefs.h"

class HexGenerator {
 public:
  explicit HexGenerator(uint32 rule);

  // Rebuilds the coefficient masks from a rule word.
  void SetRule(uint32 rule);

  // Writes the generation after `src` into `dst`: real rows and both ghost
  // rows. `words` is one buffer's length, ghost rows included. Arguments
  // that describe no such buffer pair (fewer than three rows, a row of no
  // words, overlapping buffers) leave `dst` untouched.
  //
  // With `activity`, 32 counters indexed like the rule word, it also counts
  // the cells of the real rows that took each transition the rule has: entry
  // k the live cells of class k that stay alive, entry 16 + k the dead cells
  // of class k that are born; the other entries become 0. Without it the
  // generation costs nothing more.
  void Generate(uint32* src, uint32* dst, int32 words, int32 wordsPerRow,
                uint64* activity = nullptr);

  // Generate without counts, returning instead which transitions of the
  // rule at least one cell of the real rows took (bits as in the rule word):
  // what telling quiet transitions needs, for much less than counting.
  uint32 GenerateNotingTaken(uint32* src, uint32* dst, int32 words, int32 wordsPerRow);

  // The counts Generate would make with `activity` for the generation after
  // `src`, without making that generation.
  void Count(const uint32* src, int32 words, int32 wordsPerRow, uint64* activity) const;

 private:
  enum Mode { kPlain, kCount, kNoteTaken, kCountOnly };

  // Whether the arguments describe a buffer pair Generate can work on.
  static bool Describes(const uint32* src, const uint32* dst, int32 words, int32 wordsPerRow);
  template <Mode kMode>
  uint32 Run(const uint32* src, uint32* dst, int32 rows, int32 w, uint64* activity) const;

  uint32 fRule = 0;
  // Mask k is all ones when bit k of the coefficient word is set.
  uint32 fMasks[32];
};
