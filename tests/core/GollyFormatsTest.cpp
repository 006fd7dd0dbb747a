// The pattern readers against bgolly as a black box: a file bgolly reads
// must give our reader the same cells, and the macrocell files bgolly writes
// must import as the field they came from. Skipped where bgolly is missing.
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "core/GollyOracle.h"
#include "core/PatternReader.h"
#include "core/PatternTexts.h"
#include "core/RlePattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using patterns::Cells;

class GollyFormats : public golly::OracleTest {
 protected:
  // The cells bgolly reads from `bytes`, named `name`, as it writes them
  // back in RLE.
  Cells BgollyCells(const std::string& name, const std::string& bytes) {
    std::string out = Run(name, bytes, 0, "out.rle");
    // Its rule may be one of the square grid, which is no business here.
    const size_t rule = out.find(", rule = ");
    if (rule != std::string::npos) out.erase(rule, out.find('\n', rule) - rule);
    RlePattern pattern;
    EXPECT_TRUE(pattern.Read(out.data(), static_cast<int64>(out.size())))
        << name << ": " << pattern.Error().String() << "\n"
        << out.substr(0, 200);
    return patterns::CellsOf(pattern);
  }

  // A field of `size` cells a side under `rule`, random in its middle
  // half, written as the program exports it but on the unbounded plane:
  // bgolly writes no macrocell of a bounded grid. The quarter left dead on
  // each side keeps a few generations off the edges, where the torus and
  // the plane part.
  std::string RandomField(Combrix* field, int32 size, uint32 rule, uint32 seed) {
    field->SetSize(size, size);
    field->SetRule(rule);
    std::vector<uint32> cells(static_cast<size_t>((size + 2) * size / 32));
    std::mt19937 random(seed);
    const int32 words = size / 32;
    for (int32 row = size / 4; row < size * 3 / 4; row++)
      for (int32 k = words / 4; k < words * 3 / 4; k++)
        cells[static_cast<size_t>(row + 1) * words + k] =
            static_cast<uint32>(random()) & static_cast<uint32>(random());
    RlePattern pattern;
    EXPECT_TRUE(pattern.Read(RlePattern::Write(size, size, cells.data(), rule)));
    EXPECT_EQ(pattern.PlaceInto(field), 0);
    std::string file = RlePattern::Write(*field).String();
    const size_t grid = file.find(":T");
    file.erase(grid, file.find('\n') - grid);
    return file;
  }
};

TEST_F(GollyFormats, MacrocellsBgollyWritesImportAsTheField) {
  // The default rule and random ones without birth on 0 (whose files
  // bgolly writes inverted), after no and after some generations.
  const struct {
    int32 size;
    int generations;
  } runs[] = {{64, 0}, {128, 20}, {512, 0}, {512, 10}, {512, 60}};
  std::mt19937 random(31);
  for (const auto& run : runs) {
    const uint32 rule =
        run.generations == 0 ? 0x001C1920u : (static_cast<uint32>(random()) & 0x1FFE1FFF);
    Combrix field;
    const std::string file = RandomField(&field, run.size, rule, random());
    const std::string what = std::to_string(run.size) + " cells, " +
                             std::to_string(run.generations) + " generations, rule " +
                             RuleToSlashText(rule).String();
    const std::string mc = Run("in.rle", file, run.generations, "out.mc");
    ASSERT_EQ(mc.rfind("[M2]", 0), 0u) << what << "\n" << mc.substr(0, 200);
    for (int i = 0; i < run.generations; i++)
      field.Generate();
    for (const std::string& bytes : {mc, patterns::Gzip(mc)}) {
      PatternReader reader;
      ASSERT_TRUE(reader.Read(bytes.data(), static_cast<int64>(bytes.size())))
          << what << ": " << reader.Error().String();
      EXPECT_EQ(reader.GetFormat(), PatternReader::kMacrocell) << what;
      ASSERT_TRUE(reader.HasRule()) << what;
      EXPECT_EQ(reader.Rule(), rule & 0x1FFF1FFF) << what;
      golly::ExpectSameCells(field, reader, false, what);
    }
  }
}

TEST_F(GollyFormats, EveryFormatReadsAsBgollyReadsIt) {
  const Cells cells = patterns::Random(300, 200, 4);
  Combrix field;
  const std::string mc = Run("field.rle", RandomField(&field, 512, 0x001C1920, 8), 0, "field.mc");
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"plain.rle", patterns::Rle(cells, 0)},
      {"noheader.rle", patterns::Rle(cells, patterns::kNoHeader)},
      {"dots.rle", patterns::Rle(cells, patterns::kDotsAndA)},
      {"broken.rle", patterns::Rle(cells, patterns::kBrokenCounts)},
      {"nobang.rle", patterns::Rle(cells, patterns::kNoBang)},
      {"crlf.rle", patterns::Rle(cells, patterns::kCrlf | patterns::kBrokenCounts)},
      {"loosest.rle", patterns::Rle(cells, patterns::kNoHeader | patterns::kDotsAndA |
                                               patterns::kBrokenCounts | patterns::kNoBang)},
      {"cells.lif", patterns::Life106(cells)},
      {"cells.cells", patterns::Plaintext(cells)},
      {"field.mc", mc},
  };
  for (const auto& f : files) {
    for (const bool packed : {false, true}) {
      const std::string name = std::string(f.name) + (packed ? ".gz" : "");
      const std::string bytes = packed ? patterns::Gzip(f.text) : f.text;
      PatternReader reader;
      ASSERT_TRUE(reader.Read(bytes.data(), static_cast<int64>(bytes.size())))
          << name << ": " << reader.Error().String();
      const Cells ours = patterns::CellsOf(reader);
      EXPECT_GT(ours.size(), 1000u) << name;
      EXPECT_EQ(ours, BgollyCells(name, bytes)) << name;
    }
  }
}

}  // namespace
