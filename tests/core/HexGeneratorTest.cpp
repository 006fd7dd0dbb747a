#include "core/HexGenerator.h"

#include "core/NaiveHexModel.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// A buffer of `realRows` real rows of `wordsPerRow` words, ghost rows included.
struct Field {
  int32 wordsPerRow;
  int32 rows;  // stored rows
  std::vector<uint32> words;

  Field(int32 w, int32 realRows, uint32 fill = 0)
      : wordsPerRow(w), rows(realRows + 2), words(static_cast<size_t>(w) * rows, fill) {}

  int32 Width() const { return 32 * wordsPerRow; }
  int32 Words() const { return static_cast<int32>(words.size()); }
  uint32* Data() { return words.data(); }

  bool Get(int32 row, int32 x) const {
    return (words[row * wordsPerRow + x / 32] >> (31 - x % 32)) & 1;
  }
  void Set(int32 row, int32 x) { words[row * wordsPerRow + x / 32] |= 1u << (31 - x % 32); }

  // Sets a real cell and its ghost copy, so that the ghost rows mirror.
  void SetReal(int32 row, int32 x) {
    Set(row, x);
    if (row == 1) Set(rows - 1, x);
    if (row == rows - 2) Set(0, x);
  }

  std::set<std::pair<int32, int32>> LiveRealCells() const {
    std::set<std::pair<int32, int32>> live;
    for (int32 r = 1; r <= rows - 2; r++)
      for (int32 x = 0; x < Width(); x++)
        if (Get(r, x)) live.insert({r, x});
    return live;
  }
};

void ExpectGhostsMirror(const Field& f) {
  for (int32 i = 0; i < f.wordsPerRow; i++) {
    EXPECT_EQ(f.words[i], f.words[(f.rows - 2) * f.wordsPerRow + i]) << "top ghost word " << i;
    EXPECT_EQ(f.words[(f.rows - 1) * f.wordsPerRow + i], f.words[f.wordsPerRow + i])
        << "bottom ghost word " << i;
  }
}

// The generator against the per-cell model over random fields (the first
// step with random ghost rows, later ones with mirrored ones) and rules.
TEST(HexGenerator, MatchesPerCellModel) {
  const int32 widthsInWords[] = {1, 2, 3, 5, 7, 8, 9, 16};
  const int32 realRows[] = {1, 2, 3, 5, 8, 17, 33, 64};
  std::mt19937 random(1234);
  for (int32 w : widthsInWords) {
    for (int32 h : realRows) {
      for (int trial = 0; trial < 3; trial++) {
        const uint32 rule = random();
        Field fast(w, h), model(w, h), fastNext(w, h, 0xA5A5A5A5), modelNext(w, h);
        // Sparse, medium and dense fields exercise different classes.
        const int density = trial;
        for (uint32& word : fast.words) {
          word = random();
          if (density == 0)
            word &= random() & random();
          else if (density == 2)
            word |= random() | random();
        }
        model.words = fast.words;
        HexGenerator generator(rule);
        for (int step = 0; step < 4; step++) {
          generator.Generate(fast.Data(), fastNext.Data(), fast.Words(), w);
          naive::Generate(model.Data(), modelNext.Data(), model.Words(), w, rule);
          ASSERT_EQ(fastNext.words, modelNext.words)
              << "width " << 32 * w << " rows " << h << " rule " << std::hex << rule << std::dec
              << " step " << step;
          std::swap(fast.words, fastNext.words);
          std::swap(model.words, modelNext.words);
        }
      }
    }
  }
}

TEST(HexGenerator, FixedRulesOnUniformFields) {
  const struct {
    uint32 rule;
    uint32 fill;
    uint32 expected;
  } cases[] = {
      {0x00000000, 0x00000000, 0x00000000}, {0x00000000, 0xFFFFFFFF, 0x00000000},
      {0x00010000, 0x00000000, 0xFFFFFFFF}, {0x00010000, 0xFFFFFFFF, 0x00000000},
      {0x00001000, 0xFFFFFFFF, 0xFFFFFFFF}, {0x1FFF1FFF, 0x00000000, 0xFFFFFFFF},
      {0xE000E000, 0xFFFFFFFF, 0x00000000}, {0xE001E000, 0x00000000, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    Field src(4, 6, c.fill), dst(4, 6, ~c.expected);
    HexGenerator(c.rule).Generate(src.Data(), dst.Data(), src.Words(), 4);
    for (uint32 word : dst.words)
      ASSERT_EQ(word, c.expected) << std::hex << c.rule << " on " << c.fill;
  }
}

TEST(HexGenerator, ZeroRuleClearsEvenARandomField) {
  Field src(3, 9), dst(3, 9, 0xFFFFFFFF);
  std::mt19937 random(3);
  for (uint32& word : src.words)
    word = random();
  HexGenerator(0).Generate(src.Data(), dst.Data(), src.Words(), 3);
  for (uint32 word : dst.words)
    ASSERT_EQ(word, 0u);
}

// Under "born on exactly one live neighbour" a lone cell dies and exactly
// its six neighbours come alive, which shows where they lie.
TEST(HexGenerator, NeighboursOfALoneCell) {
  const int32 w = 2;  // 64 cells per row
  const int32 h = 8;  // stored rows 1..8 are real
  typedef std::set<std::pair<int32, int32>> Cells;
  const struct {
    const char* what;
    int32 row, x;
    Cells expected;
  } cases[] = {
      {"inside", 5, 40, {{5, 39}, {5, 41}, {4, 40}, {4, 41}, {6, 39}, {6, 40}}},
      {"word boundary", 4, 31, {{4, 30}, {4, 32}, {3, 31}, {3, 32}, {5, 30}, {5, 31}}},
      {"last column", 3, 63, {{3, 62}, {4, 0}, {2, 63}, {3, 0}, {4, 63}, {4, 62}}},
      {"first column", 3, 0, {{2, 63}, {3, 1}, {2, 0}, {2, 1}, {4, 0}, {3, 63}}},
      {"first real row", 1, 10, {{1, 9}, {1, 11}, {8, 10}, {8, 11}, {2, 9}, {2, 10}}},
      {"first cell", 1, 0, {{8, 63}, {1, 1}, {8, 0}, {8, 1}, {2, 0}, {1, 63}}},
      {"last real row", 8, 20, {{8, 19}, {8, 21}, {7, 20}, {7, 21}, {1, 19}, {1, 20}}},
      {"first cell of last row", 8, 0, {{7, 63}, {8, 1}, {7, 0}, {7, 1}, {1, 0}, {8, 63}}},
      {"last cell", 8, 63, {{8, 62}, {1, 0}, {7, 63}, {8, 0}, {1, 63}, {1, 62}}},
  };
  HexGenerator generator(0x00020000);
  for (const auto& c : cases) {
    Field src(w, h), dst(w, h, 0xFFFFFFFF);
    src.SetReal(c.row, c.x);
    generator.Generate(src.Data(), dst.Data(), src.Words(), w);
    EXPECT_EQ(dst.LiveRealCells(), c.expected) << c.what;
    ExpectGhostsMirror(dst);
  }
}

// With one real row the cycle is that row: NW and SE are the cell itself,
// NE is E and SW is W.
TEST(HexGenerator, OneRealRowIsItsOwnNeighbour) {
  // Survive on an opposite pair, be born on an adjacent pair.
  HexGenerator generator(0x00040010);
  Field src(1, 1), dst(1, 1);
  src.SetReal(1, 5);
  generator.Generate(src.Data(), dst.Data(), src.Words(), 1);
  const std::set<std::pair<int32, int32>> expected = {{1, 4}, {1, 5}, {1, 6}};
  EXPECT_EQ(dst.LiveRealCells(), expected);
  ExpectGhostsMirror(dst);

  // A lone cell surviving on no neighbours dies: it sees itself twice.
  HexGenerator lonely(0x00000001);
  lonely.Generate(src.Data(), dst.Data(), src.Words(), 1);
  EXPECT_TRUE(dst.LiveRealCells().empty());
}

TEST(HexGenerator, GhostRowsAreRefreshedWhateverTheSourceHeld) {
  std::mt19937 random(77);
  Field src(4, 10), dst(4, 10);
  for (uint32& word : src.words)
    word = random();
  HexGenerator(0x001C1920).Generate(src.Data(), dst.Data(), src.Words(), 4);
  ExpectGhostsMirror(dst);
}

TEST(HexGenerator, SpareRuleBitsChangeNothing) {
  std::mt19937 random(8);
  for (int trial = 0; trial < 20; trial++) {
    const uint32 rule = random() & 0x1FFF1FFF;
    Field src(5, 7), plain(5, 7), spare(5, 7);
    for (uint32& word : src.words)
      word = random();
    HexGenerator(rule).Generate(src.Data(), plain.Data(), src.Words(), 5);
    HexGenerator(rule | 0xE000E000).Generate(src.Data(), spare.Data(), src.Words(), 5);
    ASSERT_EQ(plain.words, spare.words) << std::hex << rule;
  }
}

TEST(HexGenerator, SetRuleReplacesTheRule) {
  Field src(2, 4), dst(2, 4);
  HexGenerator generator(0);
  generator.SetRule(0x00010000);
  generator.Generate(src.Data(), dst.Data(), src.Words(), 2);
  for (uint32 word : dst.words)
    ASSERT_EQ(word, 0xFFFFFFFFu);
}

// Shapes that are no buffer pair leave the destination alone.
TEST(HexGenerator, RejectsBuffersItCannotCompute) {
  std::vector<uint32> src(64, 0), dst(64, 0x12345678);
  const struct {
    const char* what;
    uint32* from;
    int32 words, wordsPerRow;
  } cases[] = {
      {"two rows", src.data(), 8, 4},       {"no words per row", src.data(), 64, 0},
      {"negative row", src.data(), 64, -2}, {"negative length", src.data(), -12, 4},
      {"same buffer", dst.data(), 64, 4},   {"overlapping", dst.data() + 8, 32, 4},
      {"no source", nullptr, 64, 4},
  };
  HexGenerator generator(0x00010000);
  for (const auto& c : cases) {
    generator.Generate(c.from, dst.data(), c.words, c.wordsPerRow);
    for (uint32 word : dst)
      ASSERT_EQ(word, 0x12345678u) << c.what;
  }
  generator.Generate(src.data(), nullptr, 64, 4);  // must simply return
}

// Words beyond the last whole row are no part of the buffer.
TEST(HexGenerator, IgnoresAPartialTrailingRow) {
  std::vector<uint32> src(3 * 4 + 2, 0), dst(3 * 4 + 2, 0x55555555);
  HexGenerator(0x00010000).Generate(src.data(), dst.data(), 3 * 4 + 2, 4);
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(dst[i], 0xFFFFFFFFu) << i;
  EXPECT_EQ(dst[12], 0x55555555u);
  EXPECT_EQ(dst[13], 0x55555555u);
}

}  // namespace
