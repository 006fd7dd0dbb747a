// The field against an independent simulator: bgolly (Debian's golly
// package) runs the exported pattern 100 generations on its torus, and its
// result must equal ours cell for cell. Skipped where bgolly is missing.
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "core/RlePattern.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kGenerations = 100;

std::string FindBgolly() {
  const char* path = getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/bgolly";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

class GollyOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    fBgolly = FindBgolly();
    if (fBgolly.empty())
      GTEST_SKIP() << "bgolly is not installed (tools/setup-deps.sh installs golly)";
    char dir[] = "/tmp/combrix-oracle-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fDir = dir;
  }

  void TearDown() override {
    if (!fDir.empty()) {
      std::remove((fDir + "/in.rle").c_str());
      std::remove((fDir + "/out.rle").c_str());
      rmdir(fDir.c_str());
    }
  }

  // Runs bgolly on `file` and returns what it wrote.
  std::string Run(const std::string& file) {
    const std::string in = fDir + "/in.rle";
    const std::string out = fDir + "/out.rle";
    std::ofstream(in) << file;
    std::remove(out.c_str());
    const std::string command = fBgolly + " -q -q -m " + std::to_string(kGenerations) + " -o " +
                                out + " " + in + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    return text.str();
  }

  std::string fBgolly;
  std::string fDir;
};

// Under a rule with birth on 0 and survival on 6 the background stays
// alive, and bgolly takes the cells of a file, and writes its own, as the
// inverted field: it runs the complementary rule on them.
bool WrittenInverted(uint32 rule) { return (rule & 0x00011000) == 0x00011000; }

// The live cells of the field in their orientation (mirrored), cut to
// their bounding box, against a read pattern of the same box. bgolly writes
// only the box of the live cells, without its place; the torus looks the
// same from every place, so the box is compared where it stands here.
void ExpectSameCells(const Combrix& field, const RlePattern& pattern, bool inverted,
                     const std::string& what) {
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  const uint32* buffer = field.GetBuffer();
  const auto alive = [&](int32 row, int32 column) {
    const int32 x = width - 1 - column;
    const uint32 word = buffer[(row + 1) * (width / 32) + x / 32];
    return (((word >> (31 - x % 32)) & 1) != 0) != inverted;
  };
  int32 left = width, right = -1, top = height, bottom = -1;
  for (int32 r = 0; r < height; r++)
    for (int32 c = 0; c < width; c++)
      if (alive(r, c)) {
        left = std::min(left, c);
        right = std::max(right, c);
        top = std::min(top, r);
        bottom = std::max(bottom, r);
      }
  if (right < 0) {
    EXPECT_EQ(pattern.LiveCells(), 0) << what << ": no live cells here";
    return;
  }
  ASSERT_EQ(pattern.Width(), right - left + 1) << what;
  ASSERT_EQ(pattern.Height(), bottom - top + 1) << what;
  std::vector<char> theirs(static_cast<size_t>(pattern.Width()) * pattern.Height(), 0);
  for (const RleRun& run : pattern.Runs())
    for (int32 k = 0; k < run.length; k++)
      theirs[static_cast<size_t>(run.row) * pattern.Width() + run.column + k] = 1;
  int64 differing = 0;
  for (int32 r = top; r <= bottom; r++)
    for (int32 c = left; c <= right; c++)
      if (alive(r, c) != (theirs[static_cast<size_t>(r - top) * pattern.Width() + c - left] != 0))
        differing++;
  EXPECT_EQ(differing, 0) << what;
}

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
  ExpectSameCells(*field, result, WrittenInverted(rule), what);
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
