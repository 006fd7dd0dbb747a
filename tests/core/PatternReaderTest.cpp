/*
 * Gives PatternReader the bytes of RLE, macrocell, Life 1.06 and plaintext files and compares the
 * cells, size, rule and errors with values written by hand or with the cells the file was made
 * from. GoodFiles holds accepted files and serves three tests: plain reading, rules and gzip.
 * Refused files stand in one table with the place and wording of their error, and Macrocell builds
 * the texts that reach the size limits. Picture turns the resulting runs back into rows for
 * comparison.
 */
#include "core/PatternReader.h"

#include "core/MacrocellPattern.h"
#include "core/PatternTexts.h"
#include "core/RlePattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using patterns::Cells;

std::string Std(const BString& s) {
  return std::string(s.String(), static_cast<size_t>(s.Length()));
}

// A pattern as rows of '.' and 'O', its size that of the pattern.
std::vector<std::string> Picture(const CellPattern& pattern) {
  std::vector<std::string> rows(static_cast<size_t>(pattern.Height()),
                                std::string(static_cast<size_t>(pattern.Width()), '.'));
  // The at calls throw on a run outside the stated width or height, so a wrong size fails the
  // test. A cell covered by two runs looks the same here as one covered once.
  for (const RleRun& run : pattern.Runs())
    for (int32 k = 0; k < run.length; k++)
      rows.at(static_cast<size_t>(run.row)).at(static_cast<size_t>(run.column + k)) = 'O';
  return rows;
}

// The size goes along with the data, since gzip files may hold zero bytes.
bool Read(PatternReader* reader, const std::string& bytes) {
  return reader->Read(bytes.data(), static_cast<int64>(bytes.size()));
}

struct Good {
  const char* what;
  std::string file;
  PatternReader::Format format;
  std::vector<std::string> picture;
  bool hasRule;
};

const std::vector<Good>& GoodFiles() {
  // The first macrocell worked through: node 1 has a cell at row 0, column 0, node 2 at row 0,
  // column 1. Node 3 puts them in its upper right and lower left quarters, at row 0, column 8 and
  // row 8, column 1. Cropped to columns 1 to 8 and rows 0 to 8, that is 9 rows of 8. Life 1.06 is
  // cropped too, but plaintext keeps leading blank lines as dead rows.
  static const std::vector<Good> files = {
      // RLE as other simulators write it.
      {"no header", "bo$2o!", PatternReader::kRle, {".O", "OO"}, false},
      {"no header, comments", "#N name\n#C text\n\n3o$", PatternReader::kRle, {"OOO"}, false},
      {"'.' and 'A'", "x = 3, y = 2\n.AA$A!", PatternReader::kRle, {".OO", "O.."}, false},
      {"a count over two lines",
       "x = 12, y = 1\n1\n2o!",
       PatternReader::kRle,
       {std::string(12, 'O')},
       false},
      {"a count over CRLF lines",
       "x = 13, y = 2\r\n1\r\n3o$o!\r\n",
       PatternReader::kRle,
       {std::string(13, 'O'), "O" + std::string(12, '.')},
       false},
      {"no '!'", "x = 3, y = 2, rule = B2/S34H\nbo$3o", PatternReader::kRle, {".O.", "OOO"}, true},
      {"neither header nor '!'", "2o$obo\n", PatternReader::kRle, {"OO.", "O.O"}, false},
      {"a position comment",
       "#CXRLE Pos=-1,-1\nx = 1, y = 1\no!",
       PatternReader::kRle,
       {"O"},
       false},
      // The other formats.
      {"macrocell",
       "[M2] (combrix)\n#R B2/S34H\n#G 0\n*$\n.*$\n4 0 1 2 0\n",
       PatternReader::kMacrocell,
       {".......O", "........", "........", "........", "........", "........", "........",
        "........", "O......."},
       true},
      {"macrocell, one leaf",
       "[M2]\n$.**$.*.*$\n",
       PatternReader::kMacrocell,
       {"OO.", "O.O"},
       false},
      {"Life 1.06",
       "#Life 1.06\n0 0\n1 0\n-1 2\n",
       PatternReader::kLife106,
       {".OO", "...", "O.."},
       false},
      {"Life 1.06, CRLF and a repeat",
       "#Life 1.06\r\n  5 -3\r\n5 -3\r\n6 -2",
       PatternReader::kLife106,
       {"O.", ".O"},
       false},
      {"plaintext",
       "!Name: glider\n!\n.O\n..O\nOOO\n",
       PatternReader::kPlaintext,
       {".O.", "..O", "OOO"},
       false},
      {"plaintext after blank lines",
       "\n  \n!Name: x\nOO\n",
       PatternReader::kPlaintext,
       {"..", "..", "OO"},
       false},
      {"plaintext without comments",
       "..O\r\nO\r\n",
       PatternReader::kPlaintext,
       {"..O", "O.."},
       false},
  };
  return files;
}

TEST(PatternReader, ReadsEachFormatByItsContent) {
  for (const Good& c : GoodFiles()) {
    SCOPED_TRACE(c.what);
    PatternReader reader;
    ASSERT_TRUE(Read(&reader, c.file)) << reader.Error().String();
    EXPECT_EQ(reader.GetFormat(), c.format);
    EXPECT_FALSE(reader.WasCompressed());
    EXPECT_EQ(Picture(reader), c.picture);
    // Picture hides double cover, so the count is checked by itself: the Life 1.06 file that names
    // 5 -3 twice has two live cells, not three.
    int64 live = 0;
    for (const std::string& row : c.picture)
      live += std::count(row.begin(), row.end(), 'O');
    EXPECT_EQ(reader.LiveCells(), live);  // each cell once
    EXPECT_EQ(reader.HasRule(), c.hasRule);
  }
}

TEST(PatternReader, ReadsTheRulesOfRleAndMacrocell) {
  // B2/S34H: birth on two, survival on three and four.
  RlePattern rle;
  ASSERT_TRUE(rle.Read(BString("x = 1, y = 1, rule = B2/S34H\no!")));
  for (const Good& c : GoodFiles()) {
    if (!c.hasRule) continue;
    PatternReader reader;
    ASSERT_TRUE(Read(&reader, c.file)) << c.what;
    EXPECT_EQ(reader.Rule(), rle.Rule()) << c.what;
  }
}

TEST(PatternReader, ReadsEachFormatCompressed) {
  for (const Good& c : GoodFiles()) {
    SCOPED_TRACE(c.what);
    PatternReader reader;
    ASSERT_TRUE(Read(&reader, patterns::Gzip(c.file))) << reader.Error().String();
    EXPECT_EQ(reader.GetFormat(), c.format);
    EXPECT_TRUE(reader.WasCompressed());
    EXPECT_EQ(Picture(reader), c.picture);
    EXPECT_EQ(reader.HasRule(), c.hasRule);
  }
  // Two gzip members one after the other, as `cat a.gz b.gz` makes.
  PatternReader joined;
  // The second member has no header of its own, so its cell is found only if both texts are
  // joined. Columns 0 and 2 of row 0 give O.O.
  ASSERT_TRUE(Read(&joined, patterns::Gzip("#Life 1.06\n0 0\n") + patterns::Gzip("2 0\n")))
      << joined.Error().String();
  EXPECT_EQ(Picture(joined), std::vector<std::string>({"O.O"}));
}

TEST(PatternReader, FindsTheFormatWhateverTheFileIsCalled) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char dir[] = "/tmp/combrix-formats-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // Each name suggests another format than the bytes hold; the third says .gz but is not
  // compressed, and the fourth is compressed without saying so. Each file has two live cells, as
  // the loop expects.
  const struct {
    const char* name;
    std::string bytes;
    PatternReader::Format format;
  } files[] = {
      {"glider.rle", "#Life 1.06\n0 0\n1 1\n", PatternReader::kLife106},
      {"big.mc", "!Name: x\nOO\n", PatternReader::kPlaintext},
      {"pattern.cells.gz", "x = 2, y = 1\n2o!", PatternReader::kRle},
      {"pattern.lif", patterns::Gzip("[M2]\n**$\n"), PatternReader::kMacrocell},
  };
  for (const auto& f : files) {
    const std::string path = std::string(dir) + "/" + f.name;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is read back.
    std::ofstream(path, std::ios::binary) << f.bytes;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    PatternReader reader;
    ASSERT_TRUE(Read(&reader, bytes.str())) << f.name << ": " << reader.Error().String();
    EXPECT_EQ(reader.GetFormat(), f.format) << f.name;
    EXPECT_EQ(reader.LiveCells(), 2) << f.name;
    std::remove(path.c_str());
  }
  rmdir(dir);
}

// A square of 2^level cells down to one 8 x 8 leaf, each node made of the
// one before: in its first and last quarters (spread), or in all four
// (filled with the leaf).
std::string Macrocell(int level, const std::string& leaf, bool filled) {
  std::string text = "[M2]\n" + leaf + "\n";
  for (int k = 4; k <= level; k++) {
    const std::string child = std::to_string(k - 3);
    const std::string middle = filled ? child : "0";
    text += std::to_string(k) + " " + child + " " + middle + " " + middle + " " + child + "\n";
  }
  return text;
}

std::string SpreadMacrocell(int level, const std::string& leaf) {
  return Macrocell(level, leaf, false);
}

std::string FilledMacrocell(int level, const std::string& leaf) {
  return Macrocell(level, leaf, true);
}

TEST(PatternReader, RefusesBadInputWithItsLineAndColumn) {
  // Each leaf row has four runs that never join those of the next leaf. At level 16 that makes
  // 32768 runs in each of 65536 rows, far over the limit of 8388608.
  const std::string checkers =
      "*.*.*.*.$.*.*.*.*$*.*.*.*.$.*.*.*.*$*.*.*.*.$.*.*.*.*$*.*.*.*."
      "$.*.*.*.*$";
  const std::string truncated = patterns::Gzip("x = 3, y = 1\n3o!\n");
  const struct {
    const char* what;
    std::string bytes;
    int32 line, column;
    const char* says;
  } cases[] = {
      {"no format", "\x01\x02\x03 binary", 1, 1, "no pattern file"},
      {"an empty file", "", 1, 1, "no pattern"},
      {"rle: a bad cell", "x = 3, y = 2\n3o$\n2bq!", 3, 3, "'q' is none of"},
      {"rle: a state of more than two", "3B!", 1, 2, "'B' is none of"},
      {"rle: a dangling count", "x = 3, y = 1\n2o\n2", 3, 1, "ends inside a run"},
      {"macrocell: a later node", "[M2]\n*$\n4 0 2 0 0\n", 3, 5,
       "names node 2, which is not before it"},
      {"macrocell: a quarter of the wrong size", "[M2]\n*$\n4 1 0 0 0\n5 0 0 1 0\n", 4, 7,
       "node 1 is not a quarter of a node of size 2^5"},
      {"macrocell: more than two states", "[M2]\n1 0 0 0 0\n", 2, 1, "more than two states"},
      {"macrocell: a wide leaf", "[M2]\n.........$\n", 2, 9, "at most 8 cells"},
      {"macrocell: a leaf of nine rows", "[M2]\n$$$$$$$$$\n", 2, 9, "at most 8 rows"},
      {"macrocell: a bad leaf cell", "[M2]\n.o$\n", 2, 2, "'o' is none of '.', '*' and '$'"},
      {"macrocell: a short node", "[M2]\n*$\n4 1 1\n", 3, 6, "\"k a b c d\""},
      {"macrocell: a huge level", "[M2]\n*$\n99 1 0 0 0\n", 3, 1, "at most 2^62"},
      {"macrocell: a bad rule", "[M2]\n#R B3/S23\n*$\n", 2, 0, "rule: "},
      {"macrocell: no nodes", "[M2] (empty)\n#R B2/S34H\n", 3, 1, "no nodes"},
      {"macrocell: spread over 2^62 cells", SpreadMacrocell(62, "*$"), 61, 1,
       "at most 65536 a side"},
      {"macrocell: spread over 2^17 cells", SpreadMacrocell(17, "*$"), 16, 1,
       "at most 65536 a side"},
      {"macrocell: too many runs", FilledMacrocell(16, checkers), 15, 1, "more than 8388608 runs"},
      {"Life 1.05", "#Life 1.05\n#P 0 0\n.*\n", 1, 7, "only 1.06 is read"},
      {"Life 1.06: a word", "#Life 1.06\n0 0\n1 x\n", 3, 3, "column and row"},
      {"Life 1.06: one number", "#Life 1.06\n7\n", 2, 2, "column and row"},
      {"Life 1.06: three numbers", "#Life 1.06\n1 2 3\n", 2, 5, "nothing after"},
      {"Life 1.06: far out", "#Life 1.06\n99999999999 0\n", 2, 1, "too far"},
      {"Life 1.06: too wide", "#Life 1.06\n0 0\n70000 0\n", 3, 1, "more than 65536 cells"},
      {"plaintext: a bad cell", "!c\n.O\n.X\n", 3, 2, "'X' is neither"},
      {"gzip: damaged", std::string("\x1F\x8B\x08\x00garbage-garbage", 19), 1, 1, "gzip data"},
      {"gzip: cut short", truncated.substr(0, truncated.size() / 2), 1, 1, "ends too soon"},
      {"gzip: twice", patterns::Gzip(patterns::Gzip("o!")), 1, 1, "compressed once more"},
      {"gzip: a bad cell inside", patterns::Gzip("!c\nO.\n.OX\n"), 3, 3, "'X' is neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PatternReader reader;
    EXPECT_FALSE(Read(&reader, c.bytes));
    EXPECT_NE(Std(reader.Error()).find(c.says), std::string::npos) << reader.Error().String();
    EXPECT_EQ(reader.ErrorLine(), c.line) << reader.Error().String();
    if (c.column > 0) {
      EXPECT_EQ(reader.ErrorColumn(), c.column) << reader.Error().String();
    }
    const std::string where = "line " + std::to_string(reader.ErrorLine()) + ", column " +
                              std::to_string(reader.ErrorColumn()) + ": ";
    // rfind from 0 matches only at the very beginning, so the message must open with the line and
    // column that the accessors return.
    EXPECT_EQ(Std(reader.Error()).rfind(where, 0), 0u) << reader.Error().String();
    EXPECT_TRUE(reader.Runs().empty());
    // The macrocell file without nodes names a good rule first, so a failed read must drop what it
    // had already taken in.
    EXPECT_FALSE(reader.HasRule());

    // A 32 x 32 field has one word a row and a ghost row at each end, 34 words. The nonzero fill
    // would also show a clearing.
    std::vector<uint32> field(34, 0x5A5A5A5A);
    const std::vector<uint32> before = field;
    EXPECT_EQ(reader.PlaceInto(32, 32, field.data()), -1);
    EXPECT_EQ(field, before);
  }
}

TEST(PatternReader, TakesASquareOfTheLargestSide) {
  // Cells in two opposite corners of 65536 x 65536: the widest pattern read.
  PatternReader reader;
  // The leaf has cells in its first and last corners. Spreading carries them to opposite corners
  // of the square, so cropping to the live cells takes nothing away.
  ASSERT_TRUE(Read(&reader, SpreadMacrocell(16, "*$$$$$$$.......*$"))) << reader.Error().String();
  EXPECT_EQ(reader.Width(), 65536);
  EXPECT_EQ(reader.Height(), 65536);
  EXPECT_EQ(reader.LiveCells(), 2 << 13);  // doubled at every level above the leaf
  // A filled square is one run a row.
  ASSERT_TRUE(Read(&reader, FilledMacrocell(12,
                                            "********$********$********$********$********$"
                                            "********$********$********$")));
  EXPECT_EQ(reader.Width(), 4096);
  // Runs of neighbouring leaves must be joined: left at 8 cells each, there would be 512 a row.
  // The count also shows that the second read replaced the first.
  EXPECT_EQ(reader.Runs().size(), 4096u);
  EXPECT_EQ(reader.LiveCells(), 4096 * 4096);
}

TEST(PatternReader, RefusesWhatUnpacksTooLarge) {
  // Blanks before one cell of RLE: some tens of kilobytes packed.
  const std::string blanks(static_cast<size_t>(PatternReader::kMaxUnpackedSize) - 2, ' ');
  PatternReader reader;
  EXPECT_FALSE(Read(&reader, patterns::Gzip(blanks + " o!", 1)));
  EXPECT_NE(Std(reader.Error()).find("unpacks to more than 64 MiB"), std::string::npos)
      << reader.Error().String();
  EXPECT_EQ(Std(reader.Error()).rfind("line 1, column 1: ", 0), 0u);
  // At the limit it is read.
  EXPECT_TRUE(Read(&reader, patterns::Gzip(blanks + "o!", 1))) << reader.Error().String();
  EXPECT_EQ(reader.LiveCells(), 1);
}

TEST(PatternReader, RandomCellsReadAlikeInEveryFormat) {
  // CellsOf moves the first live row and column to 0, so the sets match only if row 0 and column 0
  // both hold a live cell; the fixed seed keeps the cells the same in every run. Life106 shifts
  // columns by -7 and rows by 3, which that move undoes.
  const Cells cells = patterns::Random(200, 150, 9);
  for (const std::string& file :
       {patterns::Plaintext(cells), patterns::Life106(cells),
        patterns::Gzip(patterns::Life106(cells)), patterns::Gzip(patterns::Plaintext(cells))}) {
    PatternReader reader;
    ASSERT_TRUE(Read(&reader, file)) << reader.Error().String();
    EXPECT_EQ(patterns::CellsOf(reader), cells) << file.substr(0, 40);
  }
}

}  // namespace
