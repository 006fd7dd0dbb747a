/*
 * Pins down the conversion between a 32-bit rule word and its notation. The tables are checked
 * first, then each direction on known words, and finally both together on random ones. Lower-case
 * groups stand for the low 16 bits, upper-case groups for the high 16.
 */
#include "core/RuleText.h"

#include "core/StringBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(RuleText, TablesHoldClassBits) {
  // Each class appears exactly once over aa, bb and cc, and BITS lists the
  // same bits in writing order.
  uint32 seen = 0;
  std::vector<uint32> order;
  for (const uint32* table : {aa, bb, cc})
    for (int n = 0; n < 7; n++)
      if (table[n] != 0) {
        EXPECT_EQ(seen & table[n], 0u);
        EXPECT_EQ(__builtin_popcount(table[n]), 1);
        seen |= table[n];
        order.push_back(table[n]);
      }
  // Thirteen single bits without a repeat fill 0x1FFF exactly.
  EXPECT_EQ(seen, 0x1FFFu);
  // Must stop the test on failure, since the loop below reads order[0] to order[12].
  ASSERT_EQ(order.size(), 13u);
  for (int i = 0; i < 13; i++)
    EXPECT_EQ(BITS[i], order[i]) << i;
}

// In 0x00801000, bit 12 gives "a6" and bit 23, which is 16 + 7, gives "C3". The blank between the
// halves is written even when both are empty.
TEST(RuleText, Rule2StringKnownWords) {
  const struct {
    uint32 rule;
    const char* text;
  } cases[] = {
      {0x001C1920, "a3456 A2B2C2"},
      {0x00000000, " "},
      {0x00010000, " A0"},
      {0x00000008, "b2 "},
      {0x1FD818FF, "a012356b23c23 A456B234C234"},
      {0x1FFF1FFF, "a0123456b234c234 A0123456B234C234"},
      {0xE000E000, " "},
      {0xFFFFFFFF, "a0123456b234c234 A0123456B234C234"},
      {0x04900000, " C234"},
      {0x00000248, "b234 "},
      {0x01001000, "a6 A4"},
      {0x00801000, "a6 C3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Std(Rule2String(c.rule)), c.text) << std::hex << c.rule;
}

// A letter opens a group and the digits after it add bits: "a2A3" sets bit 2 and bit 16 + 5.
// Unknown digits add nothing, so "A27" equals "A2".
TEST(RuleText, String2RuleReadsLeniently) {
  const struct {
    std::string text;
    uint32 rule;
  } cases[] = {
      {"a3456 A2B2C2", 0x001C1920},
      {"A2B2C2 a3456", 0x001C1920},
      {"", 0},
      {" ", 0},
      {"    ", 0},
      {"A2 a3", 0x00040020},
      {"a2A3", 0x00200004},
      {"aA2", 0x00040000},
      {"b2", 0x00000008},
      {"A27", 0x00040000},
      {"A7", 0},
      {"Ax3", 0},
      {"E2", 0},
      {"B0B1C5", 0},
      {"A2 3", 0x00040000},  // a digit after a separator counts for nothing
      {"A2\t3", 0x00040000},
      {"Ad2", 0},  // another hex letter ends the group
      {"A9 2", 0},
      {"AA2", 0x00040000},
      {"A0A0A0", 0x00010000},
      {"c234", 0x00000490},
      {"A2a2", 0x00040004},
      {"A2\xC3\xA9"
       "3",
       0x00040000},  // bytes from 0x80 up end the group
      {std::string("A2\0"
                   "3",
                   4),
       0x00040000},
      {"a0123456b234c234 A0123456B234C234", 0x1FFF1FFF},
      {"6A", 0},
      {"C\x80"
       "2",
       0},
  };
  // Bytes passes the length along, so the text with a NUL inside arrives whole.
  for (const auto& c : cases)
    EXPECT_EQ(String2Rule(Bytes(c.text)), c.rule) << '"' << c.text << '"';
}

TEST(RuleText, NotationRoundTripsEveryWord) {
  // The fixed seed repeats the same words on every run.
  std::mt19937 random(99);
  for (int i = 0; i < 20000; i++) {
    uint32 r = random();
    if (i % 4 == 1) r &= random();  // sparser words
    if (i % 4 == 2) r |= random();  // denser words
    const BString text = Rule2String(r);
    // The longest text has 16 characters per half plus the blank.
    ASSERT_LE(text.Length(), 33) << std::hex << r;
    // Bits 13 to 15 of each half have no notation, so the mask drops them before comparing.
    ASSERT_EQ(String2Rule(text), r & 0x1FFF1FFF) << std::hex << r << " \"" << Std(text) << '"';
  }
}

}  // namespace
