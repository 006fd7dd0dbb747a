#include "core/RuleIO.h"

#include "core/RuleName.h"
#include "core/RuleNotation.h"

const uint32 aa[7] = {1, 2, 4, 32, 256, 2048, 4096};
const uint32 bb[7] = {0, 0, 8, 64, 512, 0, 0};
const uint32 cc[7] = {0, 0, 16, 128, 1024, 0, 0};
const uint32 BITS[13] = {1, 2, 4, 32, 256, 2048, 4096, 8, 64, 512, 16, 128, 1024};

namespace {

const uint32 kMaskA = 0x1927;
const uint32 kMaskB = 0x0248;
const uint32 kMaskC = 0x0490;

const int32 kPieceSize = 1024;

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

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A rule text such as B2/S34H is a person's, and the community's forms say
// what it means; the program's own texts never take one of those forms.
uint32 DocumentRule(const BString& ruleText) {
  const RuleParseResult strict = ParseRuleText(ruleText);
  return strict.ok ? strict.rule : String2Rule(ruleText);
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

bool ReadRule(const BString& text, int32* position, uint32* rule, BString* name, bool* nameCut,
              bool* ruleTextCut) {
  if (position == nullptr || rule == nullptr || name == nullptr) return false;
  const char* bytes = text.String();
  const int32 length = text.Length();
  int32 from = *position < 0 ? 0 : *position;
  if (from >= length) return false;

  const int32 tab = text.FindFirst('\t', from);
  if (tab < 0) {
    *position = length;
    return false;
  }
  // A line without a tab is no entry: the name begins after the line end
  // that precedes this tab, wherever it stands.
  int32 nameStart = tab;
  while (nameStart > 0 && !IsLineEnd(bytes[nameStart - 1]))
    nameStart--;
  int32 lineEnd = tab + 1;
  while (lineEnd < length && !IsLineEnd(bytes[lineEnd]))
    lineEnd++;
  int32 next = lineEnd;
  if (next < length)
    next += bytes[next] == '\r' && next + 1 < length && bytes[next + 1] == '\n' ? 2 : 1;
  *position = next;

  const int32 nameLength = tab - nameStart;
  *name = RuleName::Clean(bytes + nameStart, nameLength);
  BString ruleText;
  const int32 ruleLength = lineEnd - tab - 1;
  text.CopyInto(ruleText, tab + 1, ruleLength < kRuleTextLimit ? ruleLength : kRuleTextLimit);
  *rule = DocumentRule(ruleText);
  if (nameCut != nullptr) *nameCut = nameLength > RuleName::kMaxBytes;
  if (ruleTextCut != nullptr) *ruleTextCut = ruleLength > kRuleTextLimit;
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
