#include "core/RuleIO.h"

const uint32 aa[7] = {1, 2, 4, 32, 256, 2048, 4096};
const uint32 bb[7] = {0, 0, 8, 64, 512, 0, 0};
const uint32 cc[7] = {0, 0, 16, 128, 1024, 0, 0};
const uint32 BITS[13] = {1, 2, 4, 32, 256, 2048, 4096, 8, 64, 512, 16, 128, 1024};

namespace {

const uint32 kMaskA = 0x1927;
const uint32 kMaskB = 0x0248;
const uint32 kMaskC = 0x0490;

const int32 kPieceSize = 1024;
const int32 kMaxField = 63;  // bytes kept of a name or a rule text

// One half in upper case: A with counts 0-6, then B and C with 2-4.
void WriteHalf(BString* text, uint32 half) {
  if (half & kMaskA) {
    *text << 'A';
    for (int n = 0; n <= 6; n++)
      if (half & BITS[n]) *text << static_cast<char>('0' + n);
  }
  if (half & kMaskB) {
    *text << 'B';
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
          table = nullptr;
          break;
      }
      if (table != nullptr) upper = c >= 'A' && c <= 'Z';
    }
  }
  return result;
}

int32 ReadString(BDataIO* source, BString* text, uint32 limit) {
  if (source == nullptr || text == nullptr) return B_BAD_VALUE;
  // The limit is checked between whole pieces, so the total may pass it by
  // less than a piece; holding it below that keeps the count an int32.
  const int64 wanted =
      limit < static_cast<uint32>(INT32_MAX - kPieceSize) ? limit : INT32_MAX - kPieceSize;
  char buffer[kPieceSize];
  int64 total = 0;
  ssize_t got;
  do {
    got = source->Read(buffer, kPieceSize);
    if (got < 0) return static_cast<int32>(got);
    if (got > kPieceSize) got = kPieceSize;  // a stream that overreports
    text->Append(buffer, static_cast<int32>(got));
    total += got;
  } while (got == kPieceSize && total < wanted);
  return static_cast<int32>(total);
}

bool ReadRule(const BString& text, int32* position, uint32* rule, BString* name) {
  if (position == nullptr || rule == nullptr || name == nullptr) return false;
  const int32 length = text.Length();
  int32 from = *position < 0 ? 0 : *position;
  if (from >= length) return false;

  const int32 tab = text.FindFirst('\t', from);
  if (tab < 0) {
    *position = length;
    return false;
  }
  // A line without a tab is no entry: the name begins after the line feed
  // that precedes this tab, wherever it stands.
  const int32 nameStart = text.FindLast('\n', tab) + 1;
  const int32 lineEnd = text.FindFirst('\n', tab + 1);
  if (lineEnd < 0) {
    *position = length;
    return false;
  }
  *position = lineEnd + 1;

  const int32 nameLength = tab - nameStart;
  text.CopyInto(*name, nameStart, nameLength < kMaxField ? nameLength : kMaxField);
  BString ruleText;
  const int32 ruleLength = lineEnd - tab - 1;
  text.CopyInto(ruleText, tab + 1, ruleLength < kMaxField ? ruleLength : kMaxField);
  *rule = String2Rule(ruleText);
  return true;
}

void WriteRule(BString* text, uint32 rule, const char* name) {
  if (text == nullptr) return;
  if (name != nullptr) *text << name;
  *text << '\t' << Rule2String(rule) << '\n';
}

ssize_t WriteString(BDataIO* destination, BString* text) {
  if (destination == nullptr || text == nullptr) return B_BAD_VALUE;
  return destination->Write(text->String(), static_cast<size_t>(text->Length()));
}
