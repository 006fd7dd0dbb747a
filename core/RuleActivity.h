// What the field does with each transition of its rule: how many cells took
// it in the last generation, and which transitions nobody has taken for a
// good while. Indexed like the rule word: bit k the survivals of class k,
// bit 16 + k the births. Every generation notes what was taken; the counts
// cost more, so they may be made later, only when someone asks.
#pragma once

#include "support/SupportDefs.h"

class RuleActivity {
 public:
  // A transition untaken this many generations in a row is quiet.
  static constexpr int32 kQuietAfter = 100;
  // The 26 transitions of the rule word.
  static constexpr uint32 kTransitions = 0x1FFF1FFF;

  RuleActivity() { Reset(); }

  // Forgets everything counted: no counts, nothing quiet.
  void Reset();
  // One generation's counts, 32 entries.
  void Record(const uint64* counts);
  // One generation that only noted which transitions were taken (bits as
  // in the rule word); its counts are not known until SetCounts.
  void RecordTaken(uint32 taken);
  // The counts of the last generation recorded, made after it.
  void SetCounts(const uint64* counts);
  // Whether Count() is the last generation's, rather than an earlier one's.
  bool CountsKnown() const { return fCountsKnown; }

  uint64 Count(int bit) const { return bit >= 0 && bit < 32 ? fCounts[bit] : 0; }
  // The transitions at zero over the last kQuietAfter generations.
  uint32 QuietMask() const;
  int64 Generations() const { return fGenerations; }

 private:
  uint64 fCounts[32];
  int32 fUnused[32];  // generations in a row at zero, capped at kQuietAfter
  int64 fGenerations;
  bool fCountsKnown;
};
