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
  // Arguments by reference and results through pointers: 32-byte vectors
  // passed by value would change the calling convention on targets without
  // AVX.
  [[gnu::always_inline]] static inline void Add(V* high, V* low, const V& a, const V& b,
                                                const V& c) {
    const V u = a ^ b;
    const V carry = (a & b) | (u & c);
    *low = u ^ c;
    *high = carry;
  }

  void TallyChunk() {
    for (int i = 0; i < fFollowed; i++) {
      if (fBits[i] < 16)
        TallyOne<false>(i);
      else
        TallyOne<true>(i);
    }
  }

  // Two blocks' masks of one transition into the ones plane; the carries
  // of weight 2 go to `twos`.
  template <bool kBirth>
  [[gnu::always_inline]] inline void AddTwo(int block, int cls, V* ones, V* twos) const {
    const V a = fChunk[block].live;
    const V b = fChunk[block + 1].live;
    const V maskA = (kBirth ? ~a : a) & fChunk[block].cls[cls];
    const V maskB = (kBirth ? ~b : b) & fChunk[block + 1].cls[cls];
    Add(twos, ones, *ones, maskA, maskB);
  }

  // Eight blocks' masks into the planes of weight 1, 2 and 4; the carries of
  // weight 8 go to `eights`.
  template <bool kBirth>
  [[gnu::always_inline]] inline void AddEight(int first, int cls, V* ones, V* twos, V* fours,
                                              V* eights) const {
    V twosA, twosB, foursA, foursB;
    AddTwo<kBirth>(first, cls, ones, &twosA);
    AddTwo<kBirth>(first + 2, cls, ones, &twosB);
    Add(&foursA, twos, *twos, twosA, twosB);
    AddTwo<kBirth>(first + 4, cls, ones, &twosA);
    AddTwo<kBirth>(first + 6, cls, ones, &twosB);
    Add(&foursB, twos, *twos, twosA, twosB);
    Add(eights, fours, *fours, foursA, foursB);
  }

  template <bool kBirth>
  void TallyOne(int i) {
    const int cls = fBits[i] % 16;
    V* planes = fPlanes[i];
    V ones = planes[0], twos = planes[1], fours = planes[2], eights = planes[3];
    V eightsA, eightsB;
    AddEight<kBirth>(0, cls, &ones, &twos, &fours, &eightsA);
    AddEight<kBirth>(8, cls, &ones, &twos, &fours, &eightsB);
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
