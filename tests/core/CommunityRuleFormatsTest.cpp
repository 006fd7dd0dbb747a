/*
 * Checks the conversions between a 32-bit rule word and its slash, lower-case and base64 MAP
 * texts, in both directions. Birth sits in bits 16 to 28 and survival in bits 0 to 12, one bit per
 * neighbour class; the six other bits must not reach the text. Fixed tables pin down the spelling,
 * the accepted variants and the place of each error, and the round trip then feeds written texts
 * back to the parser.
 */
#include "core/CommunityRuleFormats.h"

#include "core/NaiveHexModel.h"
#include "core/StringBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

RuleParseResult Parse(const std::string& text) {
  return ParseRuleText(text.data(), static_cast<int32>(text.size()));
}

// Goes through all 2^6 = 64 sets of living neighbours. Bit k of the set is direction k, so set 5
// makes directions 0 and 2 alive.
TEST(CommunityRuleFormats, NeighbourClassAgreesWithTheNaiveModel) {
  for (uint32 set = 0; set < 64; set++) {
    bool alive[naive::kDirections];
    for (int k = 0; k < naive::kDirections; k++)
      alive[k] = (set >> k) & 1;
    EXPECT_EQ(NeighbourClass(set), naive::ClassOf(alive)) << "set " << set;
  }
}

// Classes 2 to 10 are the o, m and p arrangements of 2, 3 and 4 neighbours; 11 and 12 are the
// counts 5 and 6. In 0x001C1920 the birth half has bits 2, 3 and 4, which is all of count 2 and
// shortens to B2; the survival half 0x1920 has bits 5, 8, 11 and 12, giving 3o4o56.
TEST(CommunityRuleFormats, WritesTheSlashForm) {
  const struct {
    uint32 rule;
    const char* slash;
    const char* lower;
  } cases[] = {
      {0x001C1920, "B2/S3o4o56H", "b2s3o4o56h"},
      {0x00000000, "B/SH", "bsh"},
      {0x1FFF1FFF, "B0123456/S0123456H", "b0123456s0123456h"},
      {0x000407E8, "B2o/S2m34H", "b2os2m34h"},
      {0x00140000, "B2op/SH", "b2opsh"},
      {0x06A00000, "B3op4mp/SH", "b3op4mpsh"},  // classes 5, 7, 9 and 10
      {0x00000248, "B/S2m3m4mH", "bs2m3m4mh"},
      {0xE000E000 | 0x001C1920, "B2/S3o4o56H", "b2s3o4o56h"},  // spare bits
      {0x00010000, "B0/SH", "b0sh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Std(RuleToSlashText(c.rule)), c.slash) << std::hex << c.rule;
    EXPECT_EQ(Std(RuleToLowerText(c.rule)), c.lower) << std::hex << c.rule;
  }
}

TEST(CommunityRuleFormats, MapBitsFollowTheMirroredGrid) {
  // Computed by hand from the MAP's bit order and confirmed with bgolly:
  // birth on one neighbour, and birth on one plus survival on none.
  EXPECT_EQ(Std(RuleToMapText(0x00020000)), "MAPaACAAIAAAACAAAAAAAAAAA");
  EXPECT_EQ(Std(RuleToMapText(0)), "MAPAAAAAAAAAAAAAAAAAAAAAA");
  // The 128 bits fill 21 characters of six bits and the top two bits of a 22nd. That one is
  // 110000, which base64 writes as w.
  EXPECT_EQ(Std(RuleToMapText(0x1FFF1FFF)), "MAP/////////////////////w");
  EXPECT_EQ(Std(RuleToMapText(0x1FFF1FFF | 0xE000E000)), "MAP/////////////////////w");
}

TEST(CommunityRuleFormats, ReadsEveryForm) {
  const struct {
    const char* text;
    uint32 rule;
  } cases[] = {
      {"B2o/S2m34H", 0x000407E8},
      {"b2os2m34h", 0x000407E8},
      {"b2o/s2m34h", 0x000407E8},
      {"B2O/S2M34H", 0x000407E8},
      {"  B2o/S2m34H\r\n", 0x000407E8},
      {"B2/S3o4o56H", 0x001C1920},
      {"B/SH", 0},
      {"bsh", 0},
      {"B0/SH", 0x00010000},
      {"B3-p/SH", 0x00600000},   // 3o and 3m
      {"B4-op/SH", 0x02000000},  // 4m
      {"B2-omp/SH", 0},
      {"B62/S10H", 0x101C0003},  // counts in any order
      {"B2po/SH", 0x00140000},
      {"MAPaACAAIAAAACAAAAAAAAAAA", 0x00020000},
      {"MAPaACAAIAAAACAAAAAAAAAAA==", 0x00020000},
      {"MAP/////////////////////w", 0x1FFF1FFF},
      {"MAP/////////////////////8", 0x1FFF1FFF},  // unused low bits of the last character
  };
  for (const auto& c : cases) {
    const RuleParseResult result = Parse(c.text);
    EXPECT_TRUE(result.ok) << c.text << ": " << result.error.String();
    EXPECT_EQ(result.rule, c.rule) << c.text;
    // A successful parse reports position -1, not 0, because 0 is a real place in the text.
    EXPECT_EQ(result.position, -1) << c.text;
    EXPECT_EQ(result.error.Length(), 0) << c.text;
  }
}

// Positions are zero-based byte offsets. One equal to the text's length means something is missing
// at the end, as in B3/S23, where the H is expected at 6. A failed parse gives rule 0, which is
// also a valid rule, so ok must be checked.
TEST(CommunityRuleFormats, SaysWhatIsWrongAndWhere) {
  const struct {
    const char* text;
    int32 position;
    const char* says;
  } cases[] = {
      {"", 0, "no rule"},
      {"   ", 3, "no rule"},
      {"B3/S23", 6, "ends in H"},  // the square grid's Life
      {"S23/B3H", 0, "begins with B"},
      {"a3456 A2B2C2", 0, "begins with B"},
      {"B7/S2H", 1, "six neighbours"},
      {"B2x/S2H", 2, "'x'"},
      {"B1o/SH", 2, "one arrangement"},
      {"B2-/SH", 3, "'-' after 2"},
      {"B-2/SH", 1, "'-'"},
      {"B22/SH", 2, "twice"},
      {"B2oo/SH", 3, "twice"},
      {"B2/S2H/", 6, "after the closing H"},
      {"B2/S2/3H", 5, "'/'"},
      {"B2", 2, "followed by S"},
      {"B2/", 3, "followed by S"},
      {"B2/S2Hx", 6, "'x' after the closing H"},
      {"B2/S2o\xff"
       "H",
       6, "byte 0xFF"},
      {"MAPaACAAIAAAACAAAAAAAAAA", 24, "22 characters, not 21"},
      {"MAPaACAAIAAAACAAAAAAAAAAAA", 3, "22 characters, not 23"},
      {"MAPaACAAIAAAACAAAAAAAAA!A", 23, "'!' is no base64"},
      {"MAPaACAAIAAAACAAAAAAAAAAA=", 25, "two '='"},
      {"MAP", 3, "22 characters, not 0"},
      {"MAPAAAAAA", 3, "square grid (four"},
      // Birth only when the N neighbour alone is alive: not the same for
      // every neighbour, so no hexagonal isotropic rule.
      {"MAPAAAAAIAAAAAAAAAAAAAAAA", 8, "not a hexagonal isotropic rule"},
  };
  for (const auto& c : cases) {
    const RuleParseResult result = Parse(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.rule, 0u) << c.text;
    EXPECT_EQ(result.position, c.position) << c.text << ": " << result.error.String();
    EXPECT_NE(Std(result.error).find(c.says), std::string::npos)
        << c.text << ": " << result.error.String();
  }
  // The payload length tells the grids apart: 86 characters hold 516 bits, enough for the 2^9 =
  // 512 states of a cell and eight neighbours, while the 2^7 = 128 hexagonal states take 22.
  const std::string moore = "MAP" + std::string(86, 'A');
  const RuleParseResult square = Parse(moore);
  EXPECT_FALSE(square.ok);
  EXPECT_NE(Std(square.error).find("square grid (eight"), std::string::npos);
}

// A failing ASSERT leaves just this helper, so the caller's loop still goes on to the next rule.
void ExpectRoundTrip(uint32 rule) {
  // Spare bits are lost on writing, so 0xFFFFFFFF has to come back as 0x1FFF1FFF.
  const uint32 word = rule & 0x1FFF1FFF;
  const RuleParseResult slash = ParseRuleText(RuleToSlashText(rule));
  const RuleParseResult lower = ParseRuleText(RuleToLowerText(rule));
  const RuleParseResult map = ParseRuleText(RuleToMapText(rule));
  ASSERT_TRUE(slash.ok && lower.ok && map.ok) << std::hex << rule;
  ASSERT_EQ(slash.rule, word) << RuleToSlashText(rule).String();
  ASSERT_EQ(lower.rule, word) << RuleToLowerText(rule).String();
  ASSERT_EQ(map.rule, word) << RuleToMapText(rule).String();
}

TEST(CommunityRuleFormats, EveryFormReadsBackWhatWasWritten) {
  std::vector<uint32> rules = {0, 0x1FFF1FFF, 0xFFFFFFFF, 0x00010000, 0x00001000, 0x001C1920};
  // Each bit set alone and each bit cleared alone, the spare bits 13 to 15 and 29 to 31 included.
  for (int bit = 0; bit < 32; bit++) {
    rules.push_back(1u << bit);
    rules.push_back(~(1u << bit));
  }
  std::mt19937 random(20240610);
  for (int i = 0; i < 200000; i++)
    rules.push_back(static_cast<uint32>(random()));
  for (const uint32 rule : rules)
    ExpectRoundTrip(rule);
}

TEST(CommunityRuleFormats, ExclusionsMeanTheOtherLetters) {
  // "n-x" against the remaining letters written out, for every count and
  // letter set.
  const char* letters[] = {"o", "m", "p", "om", "op", "mp", "omp"};
  const char* rest[] = {"mp", "op", "om", "p", "m", "o", ""};
  for (char n = '2'; n <= '4'; n++)
    for (int i = 0; i < 7; i++) {
      const std::string excluded =
          std::string("B") + n + "-" + letters[i] + "/S" + n + "-" + letters[i] + "H";
      // With all three letters excluded nothing is left to name, and a bare count would mean every
      // arrangement, so the empty rule is written instead. For n = 3 and i = 3 the pair is
      // B3-om/S3-omH and B3p/S3pH.
      const std::string named = rest[i][0] == '\0'
                                    ? std::string("B/SH")
                                    : std::string("B") + n + rest[i] + "/S" + n + rest[i] + "H";
      const RuleParseResult a = Parse(excluded);
      const RuleParseResult b = Parse(named);
      ASSERT_TRUE(a.ok) << excluded << ": " << a.error.String();
      ASSERT_TRUE(b.ok) << named << ": " << b.error.String();
      EXPECT_EQ(a.rule, b.rule) << excluded << " vs " << named;
    }
}

}  // namespace
