// The words the rule diagram shows for each of its cells.
#include "core/CommunityRuleFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is passed along with the pointer, so the comparison covers the whole text and does
// not end at the first NUL.
std::string Std(const BString& s) {
  return std::string(s.String(), static_cast<size_t>(s.Length()));
}

TEST(RuleBitText, NamesTheHalfTheArrangementAndTheSlashForm) {
  struct Case {
    int32 bit;
    const char* text;
  };
  // Bits 0 to 12 are survival classes and the birth classes lie 16 higher: bit 23 is 16 + 7, class
  // 7 of the birth half, B3p. Only counts 2, 3 and 4 have several arrangements, so the others
  // carry no letter.
  const Case cases[] = {
      {3, "Survival on 2 neighbours, one apart (S2m)"},
      {16, "Birth on 0 neighbours (B0)"},
      {17, "Birth on 1 neighbour (B1)"},
      {18, "Birth on 2 neighbours, adjacent (B2o)"},
      {6, "Survival on 3 neighbours, a pair and one opposite it (S3m)"},
      {23, "Birth on 3 neighbours, every other one (B3p)"},
      {10, "Survival on 4 neighbours, two opposite pairs (S4p)"},
      {12, "Survival on 6 neighbours (S6)"},
      {27, "Birth on 5 neighbours (B5)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Std(RuleBitText(c.bit)), c.text) << "bit " << c.bit;
}

// The notation in the brackets, read back by the strict reader, is the
// cell's bit and no other; the words begin with the same count.
TEST(RuleBitText, TheNotationOfEveryCellReadsBackAsItsBit) {
  for (int32 bit = 0; bit < 29; bit++) {
    // Leaves out 13, 14 and 15, which stand for no cell; the loop's bound of 29 does the same for
    // 29 to 31.
    if (bit % 16 > 12) continue;
    SCOPED_TRACE("bit " + std::to_string(bit));
    const std::string text = Std(RuleBitText(bit));
    const size_t open = text.find(" (");
    ASSERT_NE(open, std::string::npos);
    ASSERT_EQ(text.back(), ')');
    // The 3 is the two bytes of " (" and the closing bracket.
    const std::string notation = text.substr(open + 2, text.size() - open - 3);
    const bool birth = bit >= 16;
    ASSERT_EQ(notation[0], birth ? 'B' : 'S');
    EXPECT_EQ(text.rfind(birth ? "Birth on " : "Survival on ", 0), 0u);
    const std::string counts = notation.substr(1);
    // The other half stays empty so that exactly one bit can come back: B2o becomes "B2o/SH", S2m
    // becomes "B/S2mH".
    const std::string slash = birth ? "B" + counts + "/SH" : "B/S" + counts + "H";
    const RuleParseResult read = ParseRuleText(BString(slash.c_str()));
    ASSERT_TRUE(read.ok) << slash << ": " << read.error.String();
    EXPECT_EQ(read.rule, 1u << bit) << slash;
    const std::string words = text.substr(text.find(" on ") + 4);
    EXPECT_EQ(words[0], counts[0]);
  }
}

TEST(RuleBitText, SpareBitsAndBitsOutOfRangeHaveNone) {
  for (int32 bit : {-1, 13, 14, 15, 29, 30, 31, 32, 1000})
    EXPECT_EQ(RuleBitText(bit).Length(), 0) << "bit " << bit;
}

}  // namespace
