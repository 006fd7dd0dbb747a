/*
 * Converts rule words to text and back through tables of class bits. The low 16 bits hold survival
 * and the high 16 birth, laid out alike, so one writer and one set of tables serve both halves. A
 * word with no bits outside the classes comes back unchanged from a round trip.
 */
#include "core/RuleText.h"

const uint32 aa[7] = {1, 2, 4, 32, 256, 2048, 4096};
const uint32 bb[7] = {0, 0, 8, 64, 512, 0, 0};
const uint32 cc[7] = {0, 0, 16, 128, 1024, 0, 0};
const uint32 BITS[13] = {1, 2, 4, 32, 256, 2048, 4096, 8, 64, 512, 16, 128, 1024};

namespace {

// The bits of aa, bb and cc added up, for example 8 + 64 + 512 = 0x0248 for B; a letter is written
// only when its half has one of them.
const uint32 kMaskA = 0x1927;
const uint32 kMaskB = 0x0248;
const uint32 kMaskC = 0x0490;

// One half in upper case: A with counts 0-6, then B and C with 2-4.
void WriteHalf(BString* text, uint32 half) {
  if (half & kMaskA) {
    *text << 'A';
    for (int n = 0; n <= 6; n++)
      if (half & BITS[n]) *text << static_cast<char>('0' + n);
  }
  if (half & kMaskB) {
    *text << 'B';
    // B2 stands at index 7 of BITS, hence 5 + n.
    for (int n = 2; n <= 4; n++)
      if (half & BITS[5 + n]) *text << static_cast<char>('0' + n);
  }
  if (half & kMaskC) {
    *text << 'C';
    for (int n = 2; n <= 4; n++)
      if (half & BITS[8 + n]) *text << static_cast<char>('0' + n);
  }
}

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

BString Rule2String(uint32 rule) {
  BString text;
  WriteHalf(&text, rule);
  // Lowered before the birth half is appended, which has to stay in upper case: 0x00040020 gives
  // "a3 A2".
  text.ToLower();
  text << ' ';
  WriteHalf(&text, rule >> 16);
  return text;
}

uint32 String2Rule(const BString& text) {
  uint32 result = 0;
  const uint32* table = nullptr;
  bool upper = false;
  const char* bytes = text.String();
  const int32 length = text.Length();
  for (int32 i = 0; i < length; i++) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (!IsHexDigit(c)) {
      table = nullptr;
    } else if (table != nullptr && c >= '0' && c <= '6') {
      const uint32 bits = table[c - '0'];
      result |= upper ? bits << 16 : bits;
    } else {
      const unsigned char letter = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      switch (letter) {
        case 'A':
          table = aa;
          break;
        case 'B':
          table = bb;
          break;
        case 'C':
          table = cc;
          break;
        default:
          // The digits 7 to 9 and the letters d to f end the current letter's run.
          table = nullptr;
          break;
      }
      if (table != nullptr) upper = c >= 'A' && c <= 'Z';
    }
  }
  return result;
}
