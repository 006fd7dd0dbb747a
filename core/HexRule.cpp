#include "core/HexRule.h"

const uint16 ALTER_MAP[16] = {
    4096, 2048, 256, 512, 1024, 32, 64, 128, 4, 8, 16, 2, 1, 0, 0, 0,
};

const uint16 ARITHMETIC_MAP[16] = {
    0xFFFF, 0x08E2, 0x0144, 0x02E8, 0x1350, 0x0A20, 0x0040, 0x0A80,
    0x0100, 0x0200, 0x1C00, 0x0800, 0x1000, 0,      0,      0,
};

namespace {

const uint32 kBirthNothing = 1u << 16;  // dead cell, class 0: born
const uint32 kSurviveAll = 1u << 12;    // live cell, class 12: stays
const uint32 kClasses = 0x1FFF;
const int kClassCount = 13;

// The exclusive-or of map[i] over the classes i whose bit is set in the low
// 13 bits of `half`.
uint32 FoldClasses(uint32 half, const uint16* map) {
  uint32 folded = 0;
  for (int i = 0; i < kClassCount; i++) {
    if (half & (1u << i)) folded ^= map[i];
  }
  return folded;
}

}  // namespace

bool CanFlash(uint32 rule) { return (rule & kBirthNothing) != 0 && (rule & kSurviveAll) == 0; }

uint32 AlternateRule(uint32 rule) {
  const uint32 survival = kClasses ^ FoldClasses(rule >> 16, ALTER_MAP);
  const uint32 birth = kClasses ^ FoldClasses(rule, ALTER_MAP);
  return survival | (birth << 16);
}

uint32 ArithmeticRule(uint32 rule) {
  return FoldClasses(rule, ARITHMETIC_MAP) | (FoldClasses(rule >> 16, ARITHMETIC_MAP) << 16);
}
