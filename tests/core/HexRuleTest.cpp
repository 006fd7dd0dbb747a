/*
 * Checks what CanFlash, AlternateRule and ArithmeticRule make of a rule word, by known words, by
 * identities and against the per-cell model. A word holds survival bits in its low half and birth
 * bits in its high half, one per neighbourhood class, with the top three bits of each half spare.
 * Unpack turns a number from 0 to 63 into a neighbourhood, so tests that loop over them cover
 * every case, with naive::ClassOf naming the class. Coefficient words are judged by Evaluate,
 * which adds up the terms that Term computes from their definitions.
 */
#include "core/HexRule.h"

#include "core/NaiveHexModel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace {

using naive::kDirections;

// The neighbour flags of a set given as six bits, bit d = direction d.
void Unpack(int set, bool alive[kDirections]) {
  for (int d = 0; d < kDirections; d++)
    alive[d] = (set >> d) & 1;
}

// Term k of a neighbourhood from the sums that define it: products of the
// neighbours of given shapes, added modulo 2.
int Term(int k, const bool n[kDirections]) {
  // Wraps the direction around the six neighbours, so at(d + 2) with d = 5 reads direction 1.
  auto at = [&](int d) { return static_cast<int>(n[((d % 6) + 6) % 6]); };
  int parity = 0, adjacent = 0, oneApart = 0, opposite = 0, runs = 0, alternating = 0,
      doubleOpposite = 0;
  for (int d = 0; d < 6; d++) {
    parity ^= at(d);
    adjacent ^= at(d) & at(d + 1);
    oneApart ^= at(d) & at(d + 2);
    runs ^= at(d) & at(d + 1) & at(d + 2);
  }
  // Half a turn covers each opposite pair once. Going on to 6 would meet every pair twice, and the
  // two would cancel under XOR. Set 9, directions 0 and 3, gives opposite = 1 while parity is 0.
  for (int d = 0; d < 3; d++)
    opposite ^= at(d) & at(d + 3);
  for (int d = 0; d < 2; d++)
    alternating ^= at(d) & at(d + 2) & at(d + 4);
  for (int a = 0; a < 3; a++)
    for (int b = a + 1; b < 3; b++)
      doubleOpposite ^= at(a) & at(a + 3) & at(b) & at(b + 3);
  // From 6 on, some terms are products of earlier sums: AND of two parities is the product of the
  // sums modulo 2.
  switch (k) {
    case 0:
      return 1;
    case 1:
      return parity;
    case 2:
      return adjacent;
    case 3:
      return oneApart;
    case 4:
      return opposite;
    case 5:
      return runs;
    case 6:
      return parity & adjacent;
    case 7:
      return alternating;
    case 8:
      return (oneApart ^ opposite) & adjacent;
    case 9:
      return opposite & alternating;
    case 10:
      return doubleOpposite;
    case 11:
      return parity & doubleOpposite;
    case 12:
      return opposite & doubleOpposite;
    default:
      return 0;
  }
}

// The next state from a coefficient word and one neighbourhood.
int Evaluate(uint32 coefficients, bool cellAlive, const bool n[kDirections]) {
  const int shift = cellAlive ? 0 : 16;
  // Terms are added modulo 2, so pairs cancel. With coefficients 0xFFFF, a live cell without
  // neighbours has only term 0 set and gives 1; one neighbour sets terms 0 and 1 and gives 0.
  // Coefficient bits 13 to 15 are not read.
  int result = 0;
  for (int k = 0; k < 13; k++)
    result ^= ((coefficients >> (shift + k)) & 1) & Term(k, n);
  return result;
}

// The fixed seed gives the same words on every run, so a failing rule can be met again.
std::vector<uint32> RandomWords(int count, uint32 seed) {
  std::mt19937 random(seed);
  std::vector<uint32> words(count);
  for (uint32& w : words)
    w = random();
  return words;
}

// The answer hangs on bit 16 being set and bit 12 clear. 0x00011000 has both set, so a full field
// stays alive and nothing flashes; 0xE001E000 shows that spare bits don't matter.
TEST(HexRule, CanFlashNeedsBirthOnNothingAndDeathOnEverything) {
  const struct {
    uint32 rule;
    bool flashes;
  } cases[] = {
      {0x00010000, true}, {0x00011000, false}, {0x00001000, false}, {0x001C1920, false},
      {0x1FFF0FFF, true}, {0xE001E000, true},  {0x00000000, false}, {0x1FFF1FFF, false},
      {0x00010FFF, true}, {0x1FFE0000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CanFlash(c.rule), c.flashes) << std::hex << c.rule;
}

// Rule words and what a rule function makes of each.
struct KnownWord {
  uint32 rule;
  uint32 made;
};

void ExpectKnownWords(uint32 (*make)(uint32), std::initializer_list<KnownWord> words) {
  for (const KnownWord& w : words)
    EXPECT_EQ(make(w.rule), w.made) << std::hex << w.rule;
}

// Inverting swaps birth with survival and empty with full neighbourhoods, and negates the outcome.
// So birth on nothing, 0x00010000, becomes a word with every used bit set but bit 12, survival
// with all neighbours alive.
TEST(HexRule, AlternateRuleKnownWords) {
  ExpectKnownWords(AlternateRule, {
                                      {0x00000000, 0x1FFF1FFF},
                                      {0x1FFF1FFF, 0x00000000},
                                      {0x001C1920, 0x1FD818FF},
                                      {0x1FD818FF, 0x001C1920},
                                      {0x00010000, 0x1FFF0FFF},
                                      {0x00000001, 0x0FFF1FFF},
                                  });
}

TEST(HexRule, AlternateRuleIsAnInvolutionAndIgnoresSpareBits) {
  for (uint32 r : RandomWords(2000, 11)) {
    const uint32 clean = r & 0x1FFF1FFF;
    // Only the masked word can come back, since the result has its spare bits clear.
    EXPECT_EQ(AlternateRule(AlternateRule(clean)), clean) << std::hex << r;
    EXPECT_EQ(AlternateRule(r), AlternateRule(clean)) << std::hex << r;
    EXPECT_EQ(AlternateRule(r) & 0xE000E000, 0u) << std::hex << r;
    EXPECT_EQ(CanFlash(r), CanFlash(clean)) << std::hex << r;
    // Bit 16 set turns into bit 12 clear and the reverse, so the two conditions for flashing
    // change places and hold together or not at all.
    EXPECT_EQ(CanFlash(AlternateRule(r)), CanFlash(r)) << std::hex << r;
  }
}

TEST(HexRule, AlterMapNamesTheClassOfTheInvertedNeighbourhood) {
  for (int set = 0; set < 64; set++) {
    bool alive[kDirections], inverted[kDirections];
    Unpack(set, alive);
    Unpack(~set & 63, inverted);
    // An entry is a one-bit mask, not a class number: for the empty neighbourhood, class 0, it is
    // 1 << 12, the class of the full one.
    EXPECT_EQ(ALTER_MAP[naive::ClassOf(alive)], 1u << naive::ClassOf(inverted)) << set;
  }
  for (int i = 13; i < 16; i++) {
    EXPECT_EQ(ALTER_MAP[i], 0);
    EXPECT_EQ(ARITHMETIC_MAP[i], 0);
  }
}

// Dead cells of a pattern under the alternate rule follow the live cells of
// the inverted pattern under the rule itself.
TEST(HexRule, AlternateRuleEvolvesTheInvertedPattern) {
  const int32 wordsPerRow = 3, rows = 12, words = wordsPerRow * rows;
  std::mt19937 random(5);
  for (int trial = 0; trial < 50; trial++) {
    const uint32 rule = random();
    std::vector<uint32> field(words), inverted(words), next(words), invertedNext(words);
    for (int i = 0; i < words; i++) {
      field[i] = random();
      inverted[i] = ~field[i];
    }
    // The buffers start with random ghost rows, inverted along with the rest, so both runs see
    // exactly opposite neighbours. The comparison below takes in the ghost rows of the results
    // too.
    naive::Generate(field.data(), next.data(), words, wordsPerRow, rule);
    naive::Generate(inverted.data(), invertedNext.data(), words, wordsPerRow, AlternateRule(rule));
    for (int i = 0; i < words; i++)
      ASSERT_EQ(invertedNext[i], ~next[i]) << "rule " << std::hex << rule << " word " << i;
  }
}

// Coefficients are compared whole, so their upper three bits per half count here, though Evaluate
// ignores them: 0x00000001 must give 0x0000FFFF.
TEST(HexRule, ArithmeticRuleKnownWords) {
  // The rule's coefficients.
  ExpectKnownWords(ArithmeticRule, {
                                       {0x00000000, 0x00000000},
                                       {0x00010000, 0xFFFF0000},
                                       {0x00000001, 0x0000FFFF},
                                       {0x001C1920, 0x10FC1320},
                                       {0xE000E000, 0x00000000},
                                   });
}

// Each class bit alone, turned into terms, picks out exactly that class.
TEST(HexRule, ArithmeticRuleSelectsExactlyItsClasses) {
  for (int j = 0; j < 13; j++) {
    const uint32 survival = ArithmeticRule(1u << j);
    const uint32 birth = ArithmeticRule(1u << (16 + j));
    for (int set = 0; set < 64; set++) {
      bool n[kDirections];
      Unpack(set, n);
      const int expected = naive::ClassOf(n) == j;
      EXPECT_EQ(Evaluate(survival, true, n), expected) << "class " << j << " set " << set;
      EXPECT_EQ(Evaluate(birth, false, n), expected) << "class " << j << " set " << set;
      // A survival bit must leave the birth half without effect, and a birth bit the survival
      // half.
      EXPECT_EQ(Evaluate(survival, false, n), 0) << "class " << j << " set " << set;
      EXPECT_EQ(Evaluate(birth, true, n), 0) << "class " << j << " set " << set;
    }
  }
}

// Words with many class bits at once must still give each neighbourhood its own class's bit,
// whatever the spare bits hold.
TEST(HexRule, ArithmeticRuleReproducesEveryRuleWord) {
  for (uint32 r : RandomWords(300, 23)) {
    const uint32 coefficients = ArithmeticRule(r);
    EXPECT_EQ(coefficients, ArithmeticRule(r & 0x1FFF1FFF)) << std::hex << r;
    for (int set = 0; set < 64; set++) {
      bool n[kDirections];
      Unpack(set, n);
      const int cls = naive::ClassOf(n);
      ASSERT_EQ(Evaluate(coefficients, true, n), static_cast<int>((r >> cls) & 1))
          << std::hex << r << " set " << set;
      ASSERT_EQ(Evaluate(coefficients, false, n), static_cast<int>((r >> (16 + cls)) & 1))
          << std::hex << r << " set " << set;
    }
  }
}

}  // namespace
