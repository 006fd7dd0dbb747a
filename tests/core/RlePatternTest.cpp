/*
 * Checks RLE text in both directions: fields written by RlePattern::Write, files read into an
 * RlePattern, and patterns placed into a buffer or a Combrix. Field supplies buffers with ghost
 * rows, and naive::Cell looks at their cells without help from the tested code. The file's columns
 * run opposite to the field's, so writing and placing each mirror the rows. Refused files must
 * leave the target buffer as it was.
 */
#include "core/RlePattern.h"

#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "core/NaiveHexModel.h"
#include "core/StringBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A cell buffer of the field's layout: ghost rows first and last.
struct Field {
  int32 width, height;
  std::vector<uint32> words;

  // The width must be a multiple of 32, as rows start on word boundaries; 32 x 32 takes 34 words,
  // two of them ghost rows.
  Field(int32 w, int32 h) : width(w), height(h), words(static_cast<size_t>((h + 2) * w / 32)) {}

  // Row 0 lies behind the first ghost row: at width 32, row 2 and x = 29 give index 125, in word
  // 3.
  int64 Index(int32 row, int32 x) const { return static_cast<int64>(row + 1) * width + x; }
  bool At(int32 row, int32 x) const { return naive::Cell(words.data(), Index(row, x)); }
  void Set(int32 row, int32 x) { naive::SetCell(words.data(), Index(row, x), true); }

  // The ghost rows get random bits of their own, so code that took them for real rows would give
  // wrong cells.
  void Randomize(uint32 seed) {
    std::mt19937 random(seed);
    for (uint32& word : words)
      word = static_cast<uint32>(random());
  }
};

BString Body(const BString& file) {
  const std::string text = Std(file);
  return BString(text.substr(text.find('\n') + 1).c_str());
}

TEST(RlePattern, WritesTheFieldMirrored) {
  Field field(32, 32);
  field.Set(0, 31);  // their first column
  field.Set(0, 0);   // their last
  field.Set(2, 29);
  field.Set(2, 28);
  // The file's column is 31 - x: in row 0, x = 31 and 0 become columns 0 and 31, or o30bo; in row
  // 2, x = 29 and 28 become 2 and 3, or 2b2o. The empty row 1 shows only in 2$, and dead cells and
  // rows after the last live one are not written.
  const BString file = RlePattern::Write(field.width, field.height, field.words.data(), 0x001C1920);
  EXPECT_EQ(Std(file), "x = 32, y = 32, rule = " + Std(RuleToMapText(0x001C1920)) +
                           ":T32,32-1\no30bo2$2b2o!\n");
}

TEST(RlePattern, WritesEmptyAndFullFields) {
  Field empty(64, 32);
  EXPECT_EQ(Std(Body(RlePattern::Write(64, 32, empty.words.data(), 0))), "!\n");
  Field full(64, 2);
  for (uint32& word : full.words)
    word = 0xFFFFFFFF;
  // The run of 64 crosses a word boundary unbroken, and the full ghost rows add no rows to the
  // text.
  EXPECT_EQ(Std(Body(RlePattern::Write(64, 2, full.words.data(), 0))), "64o$64o!\n");
}

TEST(RlePattern, KeepsLinesShort) {
  Field field(256, 64);
  field.Randomize(7);
  std::istringstream lines(Std(RlePattern::Write(256, 64, field.words.data(), 0)));
  std::string line;
  std::getline(lines, line);  // the header
  int bodyLines = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 70u);
    bodyLines++;
  }
  // Shows that the text was long enough to need breaking, so the limit above was put to the test.
  EXPECT_GT(bodyLines, 100);
}

TEST(RlePattern, ReadsBackWhatItWrote) {
  const struct { int32 width, height; } sizes[] = {{32, 32}, {64, 96}, {96, 32}, {512, 64}};
  for (const auto& size : sizes) {
    Field field(size.width, size.height);
    field.Randomize(static_cast<uint32>(size.width * 1000 + size.height));
    const BString file = RlePattern::Write(size.width, size.height, field.words.data(), 0x000407E8);
    RlePattern pattern;
    ASSERT_TRUE(pattern.Read(file)) << pattern.Error().String();
    EXPECT_EQ(pattern.Width(), size.width);
    EXPECT_EQ(pattern.Height(), size.height);
    EXPECT_TRUE(pattern.HasRule());
    EXPECT_EQ(pattern.Rule(), 0x000407E8u);

    Field back(size.width, size.height);
    EXPECT_EQ(pattern.PlaceInto(back.width, back.height, back.words.data()), 0);
    int64 live = 0;
    for (int32 r = 0; r < size.height; r++)
      for (int32 x = 0; x < size.width; x++) {
        ASSERT_EQ(back.At(r, x), field.At(r, x)) << "row " << r << " column " << x;
        live += field.At(r, x);
      }
    EXPECT_EQ(pattern.LiveCells(), live);
    // The ghost rows mirror the real rows again.
    const int32 w = size.width / 32;
    for (int32 i = 0; i < w; i++) {
      // The first ghost row copies the last real row, and the last ghost row the first: at 32 x
      // 32, word 0 equals word 32 and word 33 equals word 1.
      EXPECT_EQ(back.words[i], back.words[size.height * w + i]);
      EXPECT_EQ(back.words[(size.height + 1) * w + i], back.words[w + i]);
    }
  }
}

TEST(RlePattern, PlacesThePatternInTheMiddle) {
  // Margins are halved and rounded down: 3 wide in 32 starts at file column 29 / 2 = 14, and one
  // row goes to row 31 / 2 = 15. Only live cells count as lost: 40 rows start at row -4, so the
  // cells of rows 0 and 39 land on -4 and 35, both outside.
  const struct {
    const char* file;
    int64 lost;
    std::vector<std::pair<int32, int32>> cells;  // (row, our column)
  } cases[] = {
      // Their columns 14-16 of row 15 are our columns 17-15.
      {"x = 3, y = 1\n3o!", 0, {{15, 15}, {15, 16}, {15, 17}}},
      {"x = 3, y = 2\nbo$o!", 0, {{15, 16}, {16, 17}}},
      // 40 wide in 32: 4 columns lost on each side.
      {"x = 40, y = 1\n40o!", 8, {}},
      {"x = 1, y = 40\no39$o!", 2, {}},
      {"x = 0, y = 0\n!", 0, {}},
  };
  for (const auto& c : cases) {
    RlePattern pattern;
    ASSERT_TRUE(pattern.Read(BString(c.file))) << c.file << ": " << pattern.Error().String();
    Field field(32, 32);
    field.Randomize(3);  // all of it is replaced
    EXPECT_EQ(pattern.PlaceInto(32, 32, field.words.data()), c.lost) << c.file;
    int64 live = 0;
    for (int32 r = 0; r < 32; r++)
      for (int32 x = 0; x < 32; x++)
        live += field.At(r, x);
    // A cell left over from the random fill would raise the count, so this sum also shows that the
    // field was cleared.
    EXPECT_EQ(live + c.lost, pattern.LiveCells()) << c.file;
    for (const auto& [row, x] : c.cells)
      EXPECT_TRUE(field.At(row, x)) << c.file << " row " << row << " column " << x;
  }
}

TEST(RlePattern, ReadsCommentsRulesAndGrids) {
  // Bit c of a rule is survival and bit 16 + c birth, for class c of NaiveHexModel.h. B2/S34H
  // means birth in classes 2 to 4 and survival in 5 to 10, so bits 18 to 20 and 5 to 10:
  // 0x001C07E0. A grid after the colon does not change the rule.
  const struct {
    const char* file;
    bool hasRule;
    uint32 rule;
  } cases[] = {
      {"#N glider\n#C comment\n\nx = 2, y = 1, rule = B2o/S2m34H\n2o!", true, 0x000407E8},
      {"x=2,y=1,rule=b2os2m34h\n2o!", true, 0x000407E8},
      {"x = 2, y = 1, rule = MAPaACAAIAAAACAAAAAAAAAAA:T64,64-1\r\n2o!", true, 0x00020000},
      {"x = 2, y = 1, rule = B2/S34H:P10,10\n2o!", true, 0x001C07E0},
      {"x = 2, y = 1\n2o!", false, 0},
      {"x = 2, y = 1\n2o\n!\n#C after the end: ignored $$$", false, 0},
      {"x = 2, y = 1\n2\no!", false, 0},  // a count and its cell may stand on two lines
      {"x = 2, y = 1\n2o$!", false, 0},   // the last row closed
  };
  for (const auto& c : cases) {
    RlePattern pattern;
    ASSERT_TRUE(pattern.Read(BString(c.file))) << c.file << ": " << pattern.Error().String();
    EXPECT_EQ(pattern.HasRule(), c.hasRule) << c.file;
    if (c.hasRule) {
      EXPECT_EQ(pattern.Rule(), c.rule) << c.file;
    }
    EXPECT_EQ(pattern.LiveCells(), 2) << c.file;
  }
}

TEST(RlePattern, RefusesBadInputWithoutTouchingTheField) {
  // A count too large for a 64-bit integer must still be refused as too long, not wrap to a small
  // value. Without a header the limit is 65536 each way.
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"", "no pattern"},
      {"#C only a comment\n", "no pattern"},
      {"xy = 3\n3o!", "begins with \"x = \""},
      {"x = 3\n3o!", "followed by \", y = \""},
      {"x = 3, y = 2\n3o$2", "ends inside a run"},
      {"x = 3, y = 2\n4o!", "row 1 is longer than x = 3"},
      {"x = 3, y = 2\n2b2o!", "row 1 is longer"},
      {"x = 3, y = 1\no$o!", "more rows than y = 1"},
      {"x = 3, y = 1\n5$!", "more rows than y = 1"},
      {"x = 3, y = 1\n99999999999999999999999999o!", "longer than x = 3"},
      {"x = 3, y = 1\n0o!", "at least 1"},
      {"x = 3, y = 1\n3x!", "'x' is none of b, o, $ and !"},
      {"x = 3, y = 1\n2B!", "'B' is none of"},          // a state of a multi-state pattern
      {"70000o!", "row 1 is longer than 65536 cells"},  // without a header
      {"o65536$o!", "more than 65536 rows"},
      {"x = 3, y = 1\n2!", "followed by b, o or $"},
      {"x = 2000000000, y = 1\no!", "2000000000 cells wide"},
      {"x = 3, y = 99999999999999999999999\no!", "cells high"},
      {"x = -3, y = 1\n!", "whole number"},
      {"x = 3, y = 1, rule = B3/S23\no!", "rule: a hexagonal rule ends in H"},
      {"x = 3, y = 1, rule = a3456 A2B2C2\no!", "rule: "},
      {"x = 3, y = 1, rule = MAPAAAAAIAAAAAAAAAAAAAAAA\no!", "isotropic"},
      {"x = 3, y = 1, rule = B2/S34H:Q3,3\no!", "begins with T, P, K, C or S"},
      {"x = 3, y = 1, rule = B2/S34H:T3x\no!", "only sizes and shifts"},
      {"x = 3, y = 1, size = 3\no!", "may only be followed by \", rule = \""},
  };
  for (const auto& c : cases) {
    RlePattern pattern;
    EXPECT_FALSE(pattern.Read(BString(c.file))) << c.file;
    EXPECT_NE(Std(pattern.Error()).find(c.says), std::string::npos)
        << c.file << ": " << pattern.Error().String();
    EXPECT_EQ(Std(pattern.Error()).rfind("line ", 0), 0u) << pattern.Error().String();
    EXPECT_GE(pattern.ErrorPosition(), 0);
    EXPECT_TRUE(pattern.Runs().empty());

    Field field(32, 32);
    field.Randomize(5);
    const std::vector<uint32> before = field.words;
    EXPECT_EQ(pattern.PlaceInto(32, 32, field.words.data()), -1) << c.file;
    EXPECT_EQ(field.words, before) << c.file;
  }
}

TEST(RlePattern, NamesTheLineOfTheFault) {
  RlePattern pattern;
  ASSERT_FALSE(pattern.Read(BString("#C x\nx = 3, y = 2\n3o$\n2bx!")));
  EXPECT_EQ(Std(pattern.Error()),
            "line 4, column 3: 'x' is none of b, o, $ and ! (nor . and A) of a "
            "two-state pattern");
  EXPECT_EQ(pattern.ErrorPosition(), 24);
}

TEST(RlePattern, MovesBetweenFieldsWithTheirRule) {
  Combrix source;
  source.SetSize(64, 32);
  source.SetRule(0x000407E8);
  source.Randomize();
  const BString file = RlePattern::Write(source);

  Combrix target;
  target.SetSize(64, 32);
  RlePattern pattern;
  ASSERT_TRUE(pattern.Read(file)) << pattern.Error().String();
  EXPECT_EQ(pattern.PlaceInto(&target), 0);
  // The target was given no rule above, so this one must have come with the pattern.
  EXPECT_EQ(target.Rule(), 0x000407E8u);
  const uint32* a = source.GetBuffer();
  const uint32* b = target.GetBuffer();
  // At 64 wide a row is two words, so the real rows are words 2 to 65 and both ghost rows are
  // passed over.
  for (int32 i = 2; i < 2 * 33; i++)  // the real rows
    ASSERT_EQ(a[i], b[i]) << "word " << i;

  Combrix unsized;
  EXPECT_EQ(pattern.PlaceInto(&unsized), -1);
  EXPECT_EQ(RlePattern::Write(unsized).Length(), 0);
}

}  // namespace
