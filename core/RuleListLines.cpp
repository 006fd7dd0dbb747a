#include "core/RuleListLines.h"

#include "core/CommunityRuleFormats.h"
#include "core/RuleName.h"
#include "core/RuleText.h"

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A rule text such as B2/S34H is a person's, and the community's forms say
// what it means; the program's own texts never take one of those forms.
uint32 DocumentRule(const BString& ruleText) {
  const RuleParseResult strict = ParseRuleText(ruleText);
  return strict.ok ? strict.rule : String2Rule(ruleText);
}

}  // namespace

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
