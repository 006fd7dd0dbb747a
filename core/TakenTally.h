// Notes, for the rule bits it follows, whether any cell took each transition
// in one generation, indexed like the rule word as ActivityTally is. That is
// all the quiet marks need, and it costs a fraction of a count: one "or" a
// transition and block, and nothing more once every followed transition has
// been seen.
#pragma once

#include "core/ActivityTally.h"
#include "support/SupportDefs.h"

#include <cstddef>

template <typename V>
class TakenTally {
 public:
  using Block = typename ActivityTally<V>::Block;
  static constexpr int kClasses = ActivityTally<V>::kClasses;

  explicit TakenTally(uint32 rule) : fFollowed(rule & kTransitions) {
    for (int c = 0; c < kClasses; c++) {
      fSurvived[c] = V{};
      fBorn[c] = V{};
    }
  }

  [[gnu::always_inline]] inline void Add(const Block& block) {
    for (int c = 0; c < kClasses; c++) {
      fSurvived[c] |= block.live & block.cls[c];
      fBorn[c] |= ~block.live & block.cls[c];
    }
  }

  // The followed transitions some cell took so far.
  uint32 Taken() const {
    uint32 taken = 0;
    for (int c = 0; c < kClasses; c++) {
      if (Any(fSurvived[c])) taken |= 1u << c;
      if (Any(fBorn[c])) taken |= 1u << (16 + c);
    }
    return taken & fFollowed;
  }

  bool AllTaken() const { return Taken() == fFollowed; }

 private:
  static constexpr uint32 kTransitions = 0x1FFF1FFF;

  static bool Any(const V& v) {
    const uint32* words = reinterpret_cast<const uint32*>(&v);
    uint32 any = 0;
    for (size_t k = 0; k < sizeof(V) / sizeof(uint32); k++)
      any |= words[k];
    return any != 0;
  }

  uint32 fFollowed;
  V fSurvived[kClasses];
  V fBorn[kClasses];
};
