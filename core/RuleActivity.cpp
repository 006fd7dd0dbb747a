#include "core/RuleActivity.h"

void RuleActivity::Reset() {
  for (int bit = 0; bit < 32; bit++) {
    fCounts[bit] = 0;
    fUnused[bit] = 0;
  }
  fGenerations = 0;
}

void RuleActivity::Record(const uint64* counts) {
  for (int bit = 0; bit < 32; bit++) {
    fCounts[bit] = counts[bit];
    if (counts[bit] != 0)
      fUnused[bit] = 0;
    else if (fUnused[bit] < kQuietAfter)
      fUnused[bit]++;
  }
  fGenerations++;
}

uint32 RuleActivity::QuietMask() const {
  uint32 quiet = 0;
  for (int bit = 0; bit < 32; bit++)
    if (fUnused[bit] >= kQuietAfter) quiet |= 1u << bit;
  return quiet & kTransitions;
}
