// Counts, for the rule bits it follows, how many cells took each transition
// in one generation: bit k of the rule word is a live cell of class k that
// stays alive, bit 16 + k a dead cell of class k that is born. The generator
// hands it each block's states and class masks; it keeps them until it has
// a chunk of sixteen and then adds each followed transition's sixteen masks
// with a carry-save adder tree, so that a popcount is needed only once per
// chunk rather than once per block.
#pragma once

#include "support/SupportDefs.h"

#include <cstddef>

template <typename V>
class ActivityTally {
 public:
  static constexpr int kClasses = 13;

  // One block of cells: their states and, per neighbourhood class, which of
  // them have it.
  struct Block {
    V live;
    V cls[kClasses];
  };

  // Counts into `counts`, 32 entries indexed like the rule word; the ones
  // `rule` has no transition for are set to 0.
  ActivityTally(uint32 rule, uint64* counts) : fCounts(counts) {
    for (int bit = 0; bit < 32; bit++) {
      counts[bit] = 0;
      if ((rule >> bit & 1) != 0 && bit % 16 < kClasses) fBits[fFollowed++] = bit;
    }
    for (int i = 0; i < fFollowed; i++)
      for (V& plane : fPlanes[i])
        plane = V{};
  }

  // Tallies the chunk begun, then adds what the planes hold.
  ~ActivityTally() {
    if (fFilled > 0) {
      for (; fFilled < kChunk; fFilled++)
        fChunk[fFilled] = Block{};  // no cell, neither live nor of any class
      TallyChunk();
    }
    for (int i = 0; i < fFollowed; i++) {
      for (int p = 0; p < kPlanes; p++)
        fCounts[fBits[i]] += static_cast<uint64>(PopCount(fPlanes[i][p])) << p;
    }
  }

  ActivityTally(const ActivityTally&) = delete;
  ActivityTally& operator=(const ActivityTally&) = delete;

  // Where the next block goes.
  [[gnu::always_inline]] inline Block* Next() {
    if (fFilled == kChunk) {
      TallyChunk();
      fFilled = 0;
    }
    return &fChunk[fFilled++];
  }

  // The count of one block, straight away: for the few words past the last
  // whole block.
  static void CountNow(const Block& block, uint32 rule, uint64* counts) {
    for (int bit = 0; bit < 32; bit++) {
      if ((rule >> bit & 1) == 0 || bit % 16 >= kClasses) continue;
      const V live = bit < 16 ? block.live : ~block.live;
      counts[bit] += static_cast<uint64>(PopCount(live & block.cls[bit % 16]));
    }
  }

 private:
  static constexpr int kChunk = 16;
  static constexpr int kPlanes = 4;  // weights 1, 2, 4 and 8

  static int PopCount(const V& v) {
    const uint32* words = reinterpret_cast<const uint32*>(&v);
    int sum = 0;
    for (size_t k = 0; k < sizeof(V) / sizeof(uint32); k++)
      sum += __builtin_popcount(words[k]);
    return sum;
  }

  // A full adder on every lane: high gets the carries, low the sums.
  [[gnu::always_inline]] static inline void Add(V* high, V* low, V a, V b, V c) {
    const V u = a ^ b;
    *high = (a & b) | (u & c);
    *low = u ^ c;
  }

  void TallyChunk() {
    for (int i = 0; i < fFollowed; i++) {
      if (fBits[i] < 16)
        TallyOne<false>(i);
      else
        TallyOne<true>(i);
    }
  }

  template <bool kBirth>
  [[gnu::always_inline]] inline V Mask(int block, int cls) const {
    const V live = fChunk[block].live;
    return (kBirth ? ~live : live) & fChunk[block].cls[cls];
  }

  // Eight blocks' masks into the planes of weight 1, 2 and 4; returns the
  // carries of weight 8.
  template <bool kBirth>
  [[gnu::always_inline]] inline V AddEight(int first, int cls, V* ones, V* twos, V* fours) const {
    V twosA, twosB, foursA, foursB, eights;
    Add(&twosA, ones, *ones, Mask<kBirth>(first, cls), Mask<kBirth>(first + 1, cls));
    Add(&twosB, ones, *ones, Mask<kBirth>(first + 2, cls), Mask<kBirth>(first + 3, cls));
    Add(&foursA, twos, *twos, twosA, twosB);
    Add(&twosA, ones, *ones, Mask<kBirth>(first + 4, cls), Mask<kBirth>(first + 5, cls));
    Add(&twosB, ones, *ones, Mask<kBirth>(first + 6, cls), Mask<kBirth>(first + 7, cls));
    Add(&foursB, twos, *twos, twosA, twosB);
    Add(&eights, fours, *fours, foursA, foursB);
    return eights;
  }

  template <bool kBirth>
  void TallyOne(int i) {
    const int cls = fBits[i] % 16;
    V* planes = fPlanes[i];
    V ones = planes[0], twos = planes[1], fours = planes[2], eights = planes[3];
    const V eightsA = AddEight<kBirth>(0, cls, &ones, &twos, &fours);
    const V eightsB = AddEight<kBirth>(8, cls, &ones, &twos, &fours);
    V sixteens;
    Add(&sixteens, &eights, eights, eightsA, eightsB);
    fCounts[fBits[i]] += static_cast<uint64>(PopCount(sixteens)) << kPlanes;
    planes[0] = ones;
    planes[1] = twos;
    planes[2] = fours;
    planes[3] = eights;
  }

  uint64* fCounts;
  int fBits[2 * kClasses];
  int fFollowed = 0;
  V fPlanes[2 * kClasses][kPlanes];
  Block fChunk[kChunk];
  int fFilled = 0;
};
