#include "core/HexGenerator.h"

#include "core/ActivityTally.h"
#include "core/HexRule.h"
#include "core/TakenTally.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Eight consecutive words handled as one value. The compiler turns the
// operations into AVX2 or SSE2 instructions where the target has them and
// into plain word operations elsewhere; every lane computes exactly what the
// word loop would.
typedef uint32 WordBlock __attribute__((vector_size(32)));
constexpr int32 kBlockWords = sizeof(WordBlock) / sizeof(uint32);

constexpr int kTerms = 13;

// Per term: its mask for a dead cell, and the difference between its live
// and dead masks, so that next = dead ^ (cell & (live ^ dead)).
template <typename V>
struct TermMasks {
  V dead[kTerms];
  V flip[kTerms];
};

template <typename V>
[[gnu::always_inline]] inline void Load(V* value, const uint32* p) {
  memcpy(value, p, sizeof(V));
}

// Computes the words at s[0 .. n) into d[0 .. n), n being the width of V in
// words. `w` is the row length in words. With kClasses it also writes the
// cells' states and neighbourhood classes to `out`; without, it is the plain
// generation, with nothing added. Without kWrite `d` is left alone, and
// only the classes are made.
template <typename V, bool kClasses, bool kWrite = true>
[[gnu::always_inline]] inline void Step(const uint32* s, uint32* d, int32 w, const TermMasks<V>& m,
                                        typename ActivityTally<V>::Block* out) {
  V x, right, left, up, upRight, down, downLeft;
  Load(&x, s);
  Load(&right, s + 1);
  Load(&left, s - 1);
  Load(&up, s - w);
  Load(&upRight, s - w + 1);
  Load(&down, s + w);
  Load(&downLeft, s + w - 1);

  const V E = (x << 1) | (right >> 31);
  const V W = (x >> 1) | (left << 31);
  const V NW = up;
  const V NE = (up << 1) | (upRight >> 31);
  const V SE = down;
  const V SW = (down >> 1) | (downLeft << 31);

  const V we = W & E;
  const V nwse = NW & SE;
  const V t4 = we ^ nwse ^ (NE & SW);
  const V t7 = (W & NE & SE) ^ (NW & E & SW);
  const V t10 = ((we ^ nwse) & NE & SW) ^ (we & nwse);
  const V oddA = W ^ NE ^ SE;
  const V oddB = NW ^ E ^ SW;
  const V t1 = oddA ^ oddB;
  const V t2 = (oddA & oddB) ^ t4;
  const V anyA = W | NE | SE;
  const V anyB = NW | E | SW;
  const V t3 = anyA ^ anyB ^ t7 ^ t1;
  const V t5 = ((t2 ^ t3) & t1) ^ t7;
  const V t8 = (t3 ^ t4) & t2;
  const V t6 = t1 & t2;
  const V t9 = t4 & t7;
  const V t11 = t1 & t10;
  const V t12 = t4 & t10;

  // Exclusive-or is associative and commutative, so grouping the sums as a
  // tree changes no bit; it only shortens the dependency chains.
  const V dead = ((m.dead[0] ^ (m.dead[1] & t1)) ^ ((m.dead[2] & t2) ^ (m.dead[3] & t3))) ^
                 (((m.dead[4] & t4) ^ (m.dead[5] & t5)) ^ ((m.dead[6] & t6) ^ (m.dead[7] & t7))) ^
                 (((m.dead[8] & t8) ^ (m.dead[9] & t9)) ^
                  ((m.dead[10] & t10) ^ (m.dead[11] & t11) ^ (m.dead[12] & t12)));
  const V flip = ((m.flip[0] ^ (m.flip[1] & t1)) ^ ((m.flip[2] & t2) ^ (m.flip[3] & t3))) ^
                 (((m.flip[4] & t4) ^ (m.flip[5] & t5)) ^ ((m.flip[6] & t6) ^ (m.flip[7] & t7))) ^
                 (((m.flip[8] & t8) ^ (m.flip[9] & t9)) ^
                  ((m.flip[10] & t10) ^ (m.flip[11] & t11) ^ (m.flip[12] & t12)));
  if constexpr (kWrite) {
    const V next = dead ^ (x & flip);
    memcpy(d, &next, sizeof(V));
  }

  if constexpr (kClasses) {
    // Each class as the exclusive-or of its terms (ARITHMETIC_MAP).
    const V t69 = t6 ^ t9;
    const V t911 = t9 ^ t11;
    const V t57 = t5 ^ t7;
    out->live = x;
    out->cls[0] = ~(anyA | anyB);
    out->cls[1] = t1 ^ t57 ^ t6 ^ t11;
    out->cls[2] = t2 ^ t6 ^ t8;
    out->cls[3] = t3 ^ t57 ^ t69;
    out->cls[4] = t4 ^ t69 ^ t8 ^ t12;
    out->cls[5] = t5 ^ t911;
    out->cls[6] = t6;
    out->cls[7] = t7 ^ t911;
    out->cls[8] = t8;
    out->cls[9] = t9;
    out->cls[10] = t10 ^ t11 ^ t12;
    out->cls[11] = t11;
    out->cls[12] = t12;
  }
}

template <typename V>
void LoadMasks(TermMasks<V>* m, const uint32* masks) {
  for (int k = 0; k < kTerms; k++) {
    const uint32 live = masks[k];
    const uint32 dead = masks[16 + k];
    m->dead[k] = V{} + dead;
    m->flip[k] = V{} + (live ^ dead);
  }
}

bool Overlap(const uint32* a, const uint32* b, int32 words) {
  const uintptr_t pa = reinterpret_cast<uintptr_t>(a);
  const uintptr_t pb = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = static_cast<uintptr_t>(words) * sizeof(uint32);
  return pa < pb + bytes && pb < pa + bytes;
}

}  // namespace

HexGenerator::HexGenerator(uint32 rule) { SetRule(rule); }

void HexGenerator::SetRule(uint32 rule) {
  fRule = rule;
  const uint32 coefficients = ArithmeticRule(rule);
  for (int k = 0; k < 32; k++)
    fMasks[k] = (coefficients & (1u << k)) ? 0xFFFFFFFFu : 0;
}

void HexGenerator::Generate(uint32* src, uint32* dst, int32 words, int32 wordsPerRow,
                            uint64* activity) {
  if (!Describes(src, dst, words, wordsPerRow)) return;
  if (activity == nullptr)
    Run<kPlain>(src, dst, words / wordsPerRow, wordsPerRow, nullptr);
  else
    Run<kCount>(src, dst, words / wordsPerRow, wordsPerRow, activity);
}

uint32 HexGenerator::GenerateNotingTaken(uint32* src, uint32* dst, int32 words, int32 wordsPerRow) {
  if (!Describes(src, dst, words, wordsPerRow)) return 0;
  return Run<kNoteTaken>(src, dst, words / wordsPerRow, wordsPerRow, nullptr);
}

void HexGenerator::Count(const uint32* src, int32 words, int32 wordsPerRow,
                         uint64* activity) const {
  if (src == nullptr || wordsPerRow <= 0 || words <= 0 || words / wordsPerRow < 3) return;
  Run<kCountOnly>(src, nullptr, words / wordsPerRow, wordsPerRow, activity);
}

bool HexGenerator::Describes(const uint32* src, const uint32* dst, int32 words, int32 wordsPerRow) {
  if (src == nullptr || dst == nullptr || wordsPerRow <= 0 || words <= 0) return false;
  return words / wordsPerRow >= 3 && !Overlap(src, dst, words);
}

template <HexGenerator::Mode kMode>
uint32 HexGenerator::Run(const uint32* src, uint32* dst, int32 rows, int32 w,
                         uint64* activity) const {
  constexpr bool kWrite = kMode != kCountOnly;
  TermMasks<WordBlock> blockMasks;
  TermMasks<uint32> wordMasks;
  LoadMasks(&blockMasks, fMasks);
  LoadMasks(&wordMasks, fMasks);

  // Rows 1 to rows - 2 form one run of words; neighbours across a row end
  // are the linear ones, so the run needs no per-row handling.
  const int32 end = w * (rows - 1);
  int32 j = w;
  uint32 taken = 0;
  if constexpr (kMode == kCount || kMode == kCountOnly) {
    {
      ActivityTally<WordBlock> tally(fRule, activity);
      for (; j <= end - kBlockWords; j += kBlockWords)
        Step<WordBlock, true, kWrite>(src + j, kWrite ? dst + j : nullptr, w, blockMasks,
                                      tally.Next());
    }
    for (; j < end; j++) {
      ActivityTally<uint32>::Block block;
      Step<uint32, true, kWrite>(src + j, kWrite ? dst + j : nullptr, w, wordMasks, &block);
      ActivityTally<uint32>::CountNow(block, fRule, activity);
    }
  } else if constexpr (kMode == kNoteTaken) {
    // Looks until every followed transition has been seen, then generates
    // the rest plainly.
    constexpr int32 kStretch = 64 * kBlockWords;
    TakenTally<WordBlock> tally(fRule);
    bool all = tally.AllTaken();
    while (!all && j <= end - kBlockWords) {
      const int32 stretchEnd = std::min(end - kBlockWords, j + kStretch);
      for (; j <= stretchEnd; j += kBlockWords) {
        ActivityTally<WordBlock>::Block block;
        Step<WordBlock, true>(src + j, dst + j, w, blockMasks, &block);
        tally.Add(block);
      }
      all = tally.AllTaken();
    }
    for (; j <= end - kBlockWords; j += kBlockWords)
      Step<WordBlock, false>(src + j, dst + j, w, blockMasks, nullptr);
    uint64 counts[32] = {};
    for (; j < end; j++) {
      ActivityTally<uint32>::Block block;
      Step<uint32, true>(src + j, dst + j, w, wordMasks, &block);
      ActivityTally<uint32>::CountNow(block, fRule, counts);
    }
    taken = tally.Taken();
    for (int bit = 0; bit < 32; bit++)
      if (counts[bit] != 0) taken |= 1u << bit;
  } else {
    for (; j <= end - kBlockWords; j += kBlockWords)
      Step<WordBlock, false>(src + j, dst + j, w, blockMasks, nullptr);
    for (; j < end; j++)
      Step<uint32, false>(src + j, dst + j, w, wordMasks, nullptr);
  }

  if constexpr (kWrite) {
    // Last ghost row := first real row, first ghost row := last real row.
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32);
    memcpy(dst + static_cast<size_t>(rows - 1) * w, dst + w, rowBytes);
    memcpy(dst, dst + static_cast<size_t>(rows - 2) * w, rowBytes);
  }
  return taken;
}
