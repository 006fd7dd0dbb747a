/*
 * Checks the exchange of rules as plain lines of text: Write makes a line from a name and a rule,
 * and Read turns a block of such lines back into named rules. Read is stricter than the rule
 * list's reader: a line that does not hold exactly a rule is left out and counted in skipped,
 * whereas blank lines are passed over uncounted. The name is optional, and a line without one uses
 * its own rule text as the name.
 */
#include "core/RuleLines.h"

#include "core/CommunityRuleFormats.h"
#include "core/RuleText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Takes expected words from the strict parser, so the cases can be given in slash form. A misspelt
// case fails here and not in a puzzling comparison later.
uint32 Slash(const char* text) {
  const RuleParseResult parsed = ParseRuleText(text);
  EXPECT_TRUE(parsed.ok) << text;
  return parsed.rule;
}

TEST(RuleLines, WritesTheNameATabAndTheSlashForm) {
  EXPECT_STREQ(RuleLines::Write("Life-ish", Slash("B2o/S2m34H")).String(), "Life-ish\tB2o/S2m34H");
  // Separators in a name would break the line apart.
  EXPECT_STREQ(RuleLines::Write("a\tb\nc\rd", 0).String(),
               (std::string("a b c d\t") + RuleToSlashText(0).String()).c_str());
}

TEST(RuleLines, WrittenLinesReadBackWithTheirNamesAndRules) {
  std::mt19937 random(7);
  for (int i = 0; i < 200; i++) {
    // Spare bits are cleared first, since the slash form has no way to express them.
    const uint32 rule = random() & 0x1FFF1FFFu;
    const std::string name = "rule " + std::to_string(i);
    const BString line = RuleLines::Write(name.c_str(), rule);
    // Starts at -1 so that the 0 expected below must have been stored by Read.
    int32 skipped = -1;
    const std::vector<NamedRule> back = RuleLines::Read(line.String(), line.Length(), &skipped);
    ASSERT_EQ(back.size(), 1u) << line.String();
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(back[0].rule, rule) << line.String();
    EXPECT_STREQ(back[0].name.String(), name.c_str());
  }
}

TEST(RuleLines, EachLineInAnyFormWithOrWithoutAName) {
  const uint32 life = Slash("B2o/S2m34H");
  // "B2o/S2m34H" is bit 18 for B2o, bit 3 for S2m and bits 5 to 10 for S34, so life is 0x000407E8.
  // A second tab spoils the line here, and a rule text with leftovers such as "12a3" or "a7" is
  // refused instead of being read in part.
  const struct {
    const char* line;
    bool isRule;
    const char* name;
    uint32 rule;
  } cases[] = {
      {"glider\tB2o/S2m34H", true, "glider", life},
      {"B2o/S2m34H", true, "B2o/S2m34H", life},
      {"  spaced  \t b2os2m34h ", true, "spaced", life},
      {"own\ta3456 A2B2C2", true, "own", String2Rule("a3456 A2B2C2")},
      {"a3456 A2B2C2", true, "a3456 A2B2C2", 0x001C1920},
      {"\tB2/S34H", true, "B2/S34H", Slash("B2/S34H")},  // an empty name is none
      {"crlf\tB2/S34H\r", true, "crlf", Slash("B2/S34H")},
      {"square life\tB3/S23", false, "", 0},
      {"hello", false, "", 0},
      {"letters only\tA B C", false, "", 0},
      {"digits first\t12a3", false, "", 0},
      {"count seven\ta7", false, "", 0},
      {"two tabs\tB2/S34H\tmore", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    int32 skipped = -1;
    const std::vector<NamedRule> got =
        RuleLines::Read(c.line, static_cast<int64>(std::strlen(c.line)), &skipped);
    ASSERT_EQ(got.size(), c.isRule ? 1u : 0u);
    EXPECT_EQ(skipped, c.isRule ? 0 : 1);
    if (c.isRule) {
      EXPECT_STREQ(got[0].name.String(), c.name);
      EXPECT_EQ(got[0].rule, c.rule);
    }
  }
  // The MAP form, which only the strict reader knows.
  const std::string map = std::string("map\t") + RuleToMapText(life).String();
  int32 skipped = -1;
  const std::vector<NamedRule> got =
      RuleLines::Read(map.data(), static_cast<int64>(map.size()), &skipped);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rule, life);
}

TEST(RuleLines, BlankLinesAreNeitherRulesNorCounted) {
  // Four of the lines are blank: the empty one, the two spaces, the lone tab and the CR LF. Only
  // "junk" is counted.
  const std::string text = "\n  \n\t\nB2/S34H\n\r\njunk\n";
  int32 skipped = -1;
  const std::vector<NamedRule> got =
      RuleLines::Read(text.data(), static_cast<int64>(text.size()), &skipped);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(skipped, 1);
}

TEST(RuleLines, LongNamesAreCutOnACharacterAndHugeLinesAreNoRules) {
  // 62 bytes, then a two-byte character across the 63-byte limit.
  const std::string name = std::string(62, 'n') + "\xC3\xA9" + "tail";
  const std::string line = name + "\tB2/S34H";
  int32 skipped = -1;
  std::vector<NamedRule> got =
      RuleLines::Read(line.data(), static_cast<int64>(line.size()), &skipped);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::string(got[0].name.String()), std::string(62, 'n'));
  // The lenient notation would take a run of a's followed by 3 as a3, so it is the length that
  // rules this line out. The rule on the next line must still be found.
  const std::string huge = std::string(100000, 'a') + "3\nB2/S34H\n";
  got = RuleLines::Read(huge.data(), static_cast<int64>(huge.size()), &skipped);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(skipped, 1);
}

}  // namespace
