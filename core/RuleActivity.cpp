/*
 * Keeps, for each bit of the rule word, its latest count and its current streak of untaken
 * generations.
 */
#include "core/RuleActivity.h"

void RuleActivity::Reset() {
  for (int bit = 0; bit < 32; bit++) {
    fCounts[bit] = 0;
    fUnused[bit] = 0;
  }
  fGenerations = 0;
  fCountsKnown = true;  // no generation yet, so nothing taken
}

void RuleActivity::Record(const uint64* counts) {
  uint32 taken = 0;
  for (int bit = 0; bit < 32; bit++)
    if (counts[bit] != 0) taken |= 1u << bit;
  // RecordTaken marks the counts as unknown, so SetCounts must follow it.
  RecordTaken(taken);
  SetCounts(counts);
}

void RuleActivity::RecordTaken(uint32 taken) {
  for (int bit = 0; bit < 32; bit++) {
    if ((taken >> bit & 1) != 0)
      fUnused[bit] = 0;
    else if (fUnused[bit] < kQuietAfter)
      fUnused[bit]++;
  }
  fGenerations++;
  fCountsKnown = false;
}

void RuleActivity::SetCounts(const uint64* counts) {
  for (int bit = 0; bit < 32; bit++)
    fCounts[bit] = counts[bit];
  fCountsKnown = true;
}

uint32 RuleActivity::QuietMask() const {
  uint32 quiet = 0;
  for (int bit = 0; bit < 32; bit++)
    if (fUnused[bit] >= kQuietAfter) quiet |= 1u << bit;
  // Bits that are no transition would look quiet once their streaks fill up, so they are masked
  // out.
  return quiet & kTransitions;
}
