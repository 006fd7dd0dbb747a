/*
 * Turns named rules into tab-separated lines and back. Read splits the text at line ends, trims
 * each line and passes what follows the first tab, or the whole line if there is none, to
 * ReadRule, which tries the strict community forms before the program's own notation. Names go
 * through CleanName, and lines refused as rules are only counted.
 */
#include "core/RuleLines.h"

#include "core/CommunityRuleFormats.h"
#include "core/RuleName.h"
#include "core/RuleText.h"

#include <string>

namespace {

const int64 kMaxLine = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The pieces of the program's own notation, and at least one count after a
// letter.
bool IsOwnNotation(const char* text, int32 length) {
  bool afterLetter = false;
  bool counts = false;
  for (int32 i = 0; i < length; i++) {
    const char c = text[i];
    // A blank ends the letter's reach, as it does in String2Rule: "a3 4" is refused because the 4
    // follows no letter.
    if (c == ' ') {
      afterLetter = false;
    } else if ((c >= 'a' && c <= 'c') || (c >= 'A' && c <= 'C')) {
      afterLetter = true;
    } else if (c >= '0' && c <= '6' && afterLetter) {
      counts = true;
    } else {
      return false;
    }
  }
  return counts;
}

void Trim(const char* text, int32* start, int32* end) {
  while (*start < *end && IsBlank(text[*start]))
    (*start)++;
  while (*end > *start && IsBlank(text[*end - 1]))
    (*end)--;
}

}  // namespace

BString RuleLines::CleanName(const char* name, int32 length) {
  int32 start = 0;
  int32 end = length;
  Trim(name, &start, &end);
  return RuleName::Clean(name + start, end - start);
}

BString RuleLines::Write(const char* name, uint32 rule) {
  std::string line(name != nullptr ? name : "");
  // Done before the separator is added, so that the first tab in the line is the one Read splits
  // at.
  for (char& c : line) {
    if (IsBlank(c)) c = ' ';
  }
  line += '\t';
  line += RuleToSlashText(rule).String();
  return BString(line.c_str(), static_cast<int32>(line.size()));
}

bool RuleLines::ReadRule(const char* text, int32 length, uint32* rule) {
  int32 start = 0;
  int32 end = length;
  Trim(text, &start, &end);
  if (start == end) return false;
  const RuleParseResult strict = ParseRuleText(text + start, end - start);
  if (strict.ok) {
    *rule = strict.rule;
    return true;
  }
  // String2Rule never fails, so this test is what turns ordinary text away; *rule is then left as
  // it was.
  if (!IsOwnNotation(text + start, end - start)) return false;
  *rule = String2Rule(BString(text + start, end - start));
  return true;
}

std::vector<NamedRule> RuleLines::Read(const char* text, int64 length, int32* skipped) {
  std::vector<NamedRule> rules;
  int32 bad = 0;
  int64 lineStart = 0;
  while (text != nullptr && lineStart < length) {
    int64 lineEnd = lineStart;
    // A carriage return ends a line too; the empty line between it and a
    // line feed that follows is passed over below.
    while (lineEnd < length && text[lineEnd] != '\n' && text[lineEnd] != '\r')
      lineEnd++;
    const char* line = text + lineStart;
    const int64 size = lineEnd - lineStart;
    // Moved on before the checks, so that each continue below goes on to the next line.
    lineStart = lineEnd + 1;
    // No rule line is anywhere near this long.
    if (size > kMaxLine) {
      bad++;
      continue;
    }
    int32 start = 0;
    int32 end = static_cast<int32>(size);
    // A tab at the front is trimmed too, so a line with an empty name is read as one without a
    // name.
    Trim(line, &start, &end);
    if (start == end) continue;
    // With the name Life, a tab and B3/S23, tab is 4 and the rule text is the 6 bytes from 5 on.
    int32 tab = start;
    while (tab < end && line[tab] != '\t')
      tab++;
    const bool named = tab < end;
    const char* ruleText = named ? line + tab + 1 : line + start;
    const int32 ruleLength = named ? end - tab - 1 : end - start;
    NamedRule entry{BString(), 0};
    if (!ReadRule(ruleText, ruleLength, &entry.rule)) {
      bad++;
      continue;
    }
    entry.name = named ? CleanName(line + start, tab - start) : BString();
    if (entry.name.Length() == 0) entry.name = CleanName(ruleText, ruleLength);
    rules.push_back(entry);
  }
  if (skipped != nullptr) *skipped = bad;
  return rules;
}
