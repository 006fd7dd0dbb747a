// The field against an independent simulator: bgolly (Debian's golly
// package) runs the exported pattern 100 generations on its torus, and its
// result must equal ours cell for cell. Skipped where bgolly is missing.
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "core/GollyOracle.h"
#include "core/RlePattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const int kGenerations = 100;

class GollyOracle : public golly::OracleTest {
 protected:
  // Runs bgolly on `file` and returns what it wrote.
  std::string Run(const std::string& file) {
    return OracleTest::Run("in.rle", file, kGenerations, "out.rle");
  }
};

// Under a rule with birth on 0 and survival on 6 the background stays
// alive, and bgolly takes the cells of a file, and writes its own, as the
// inverted field: it runs the complementary rule on them.
bool WrittenInverted(uint32 rule) { return (rule & 0x00011000) == 0x00011000; }

// Every cell of the field, ghost rows too.
void InvertCells(Combrix* field) {
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  uint32* buffer = field->GetBuffer();
  for (int32 i = 0; i < (height + 2) * width / 32; i++)
    buffer[i] = ~buffer[i];
}

// One random field under one rule, through bgolly and through Generate.
void Compare(const std::string& bgollyOutput, Combrix* field, uint32 rule,
             const std::string& what) {
  if (WrittenInverted(rule)) InvertCells(field);
  for (int i = 0; i < kGenerations; i++)
    field->Generate();
  RlePattern result;
  ASSERT_TRUE(result.Read(BString(bgollyOutput.c_str())))
      << what << ": " << result.Error().String() << "\n"
      << bgollyOutput.substr(0, 200);
  ASSERT_TRUE(result.HasRule()) << what;
  EXPECT_EQ(result.Rule(), rule & 0x1FFF1FFF) << what;
  golly::ExpectSameCells(*field, result, WrittenInverted(rule), what);
}

// A field of random cells, its ghost rows in place, through our own import.
void FillAtRandom(Combrix* field, int32 size, uint32 rule, std::mt19937* random) {
  field->SetSize(size, size);
  std::vector<uint32> cells(static_cast<size_t>((size + 2) * size / 32));
  // Sparse and dense fields both.
  const uint32 density = (*random)() % 3;
  for (uint32& word : cells) {
    word = static_cast<uint32>((*random)());
    if (density == 0)
      word &= static_cast<uint32>((*random)());
    else if (density == 2)
      word |= static_cast<uint32>((*random)());
  }
  RlePattern pattern;
  ASSERT_TRUE(pattern.Read(RlePattern::Write(size, size, cells.data(), rule)));
  ASSERT_EQ(pattern.PlaceInto(field), 0);
}

TEST_F(GollyOracle, RandomRulesAndFieldsEvolveAlike) {
  std::mt19937 random(1103);
  const struct {
    int32 size;
    int runs;
  } sizes[] = {{64, 24}, {512, 8}};
  // The default rule, birth on 0 with and without survival on 6, then
  // random words: every rule the diagram can show, spare bits set too.
  const uint32 fixed[] = {0x001C1920, 0x001D1920, 0x001D0920, 0x1FD818FF};
  for (const auto& size : sizes)
    for (int i = 0; i < size.runs; i++) {
      const uint32 rule = i < 4 ? fixed[i] : static_cast<uint32>(random());
      Combrix field;
      field.SetRule(rule);
      FillAtRandom(&field, size.size, rule, &random);
      const std::string file = RlePattern::Write(field).String();
      const std::string what =
          std::to_string(size.size) + " cells, rule " + RuleToSlashText(rule).String();
      Compare(Run(file), &field, rule, what);
    }
}

TEST_F(GollyOracle, RulesInTheSlashFormEvolveAlike) {
  // bgolly reads the slash form without letters; rules whose counts are
  // each wholly set or clear are written that way.
  std::mt19937 random(77);
  for (int i = 0; i < 8; i++) {
    uint32 rule = 0;
    const uint32 counts[7] = {0x1, 0x2, 0x1C, 0xE0, 0x700, 0x800, 0x1000};
    for (int n = 0; n < 7; n++) {
      if (random() & 1) rule |= counts[n];
      if (random() & 1) rule |= counts[n] << 16;
    }
    Combrix field;
    field.SetRule(rule);
    FillAtRandom(&field, 64, rule, &random);
    std::string file = RlePattern::Write(field).String();
    const std::string map = RuleToMapText(rule).String();
    const std::string slash = RuleToSlashText(rule).String();
    ASSERT_EQ(slash.find_first_of("omp"), std::string::npos) << slash;
    file.replace(file.find(map), map.size(), slash);
    Compare(Run(file), &field, rule, slash);
  }
}

TEST_F(GollyOracle, TakesEveryMapTheProgramWrites) {
  // bgolly writes back the rule it was given; a MAP it could not read would
  // fail the run.
  std::mt19937 random(5);
  for (int i = 0; i < 16; i++) {
    const uint32 rule = static_cast<uint32>(random()) & 0x1FFF1FFF;
    const std::string map = RuleToMapText(rule).String();
    const std::string output = Run("x = 1, y = 1, rule = " + map + ":T32,32-1\no!\n");
    EXPECT_NE(output.find("rule = " + map), std::string::npos) << map << "\n" << output;
  }
}

}  // namespace
