#include "core/HexRule.h"

const uint16 ALTER_MAP[16] = {
    4096, 2048, 256, 512, 1024, 32, 64, 128, 4, 8, 16, 2, 1, 0, 0, 0,
};

const uint16 ARITHMETIC_MAP[16] = {
    0xFFFF, 0x08E2, 0x0144, 0x02E8, 0x1350, 0x0A20, 0x0040,
    0x0A80, 0x0100, 0x0200, 0x1C00, 0x0800, 0x1000, 0, 0, 0,
};

namespace {

const uint32 kBirthNothing = 1u << 16;  // dead cell, class 0: born
const uint32 kSurviveAll = 1u << 12;    // live cell, class 12: stays
const uint32 kClasses = 0x1FFF;
const int kClassCount = 13;

}  // namespace

bool CanFlash(uint32 rule)
{
  return (rule & kBirthNothing) != 0 && (rule & kSurviveAll) == 0;
}

uint32 AlternateRule(uint32 rule)
{
  uint32 survival = kClasses;
  uint32 birth = kClasses;
  for (int i = 0; i < kClassCount; i++) {
    if (rule & (1u << i))
      birth ^= ALTER_MAP[i];
    if (rule & (1u << (16 + i)))
      survival ^= ALTER_MAP[i];
  }
  return survival | (birth << 16);
}

uint32 ArithmeticRule(uint32 rule)
{
  uint32 low = 0;
  uint32 high = 0;
  for (int i = 0; i < kClassCount; i++) {
    if (rule & (1u << i))
      low ^= ARITHMETIC_MAP[i];
    if (rule & (1u << (16 + i)))
      high ^= ARITHMETIC_MAP[i];
  }
  return low | (high << 16);
}
