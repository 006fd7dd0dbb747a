// Blocks of cells against a naive model of the field: every cell read and
// written one at a time through its row and column.
#include "core/CellBlock.h"
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "core/RlePattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32 W = 64;
constexpr int32 H = 64;

bool Alive(const Combrix& field, int32 row, int32 column) {
  const uint32* buffer = field.GetBuffer();
  return (buffer[(row + 1) * (W / 32) + column / 32] >> (31 - column % 32)) & 1;
}

std::vector<bool> Cells(const Combrix& field) {
  std::vector<bool> cells;
  for (int32 r = 0; r < H; r++)
    for (int32 c = 0; c < W; c++)
      cells.push_back(Alive(field, r, c));
  return cells;
}

// The generator reads the ghost rows: they must copy the last and first rows.
void ExpectGhostsInStep(const Combrix& field) {
  const uint32* buffer = field.GetBuffer();
  for (int32 k = 0; k < W / 32; k++) {
    EXPECT_EQ(buffer[k], buffer[H * (W / 32) + k]);
    EXPECT_EQ(buffer[(H + 1) * (W / 32) + k], buffer[W / 32 + k]);
  }
}

class CellBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.SetSize(W, H);
    ASSERT_TRUE(field.InitCheck());
    field.Randomize();
    cell_rows::RefreshGhostRows(field.GetBuffer(), W, H);
    before = Cells(field);
  }
  Combrix field;
  std::vector<bool> before;
};

// Blocks inside, at the edges, sticking out of the field and beyond it.
const CellBlock kBlocks[] = {CellBlock(3, 5, 10, 40), CellBlock(0, 0, 1, 1),
                             CellBlock(60, 50, 10, 30), CellBlock(-4, -4, 8, 8),
                             CellBlock(70, 0, 3, 3)};

TEST_F(CellBlockTest, ClearClearOutsideAndFillTouchOnlyTheirSide) {
  for (const CellBlock& block : kBlocks) {
    for (int edit = 0; edit < 3; edit++) {
      SetUp();
      if (edit == 0) block.Clear(&field);
      if (edit == 1) block.ClearOutside(&field);
      if (edit == 2) block.FillRandomly(&field);
      const std::vector<bool> after = Cells(field);
      int64 alive = 0, inside = 0;
      for (int32 r = 0; r < H; r++)
        for (int32 c = 0; c < W; c++) {
          const size_t i = static_cast<size_t>(r) * W + c;
          const bool in = block.Contains(r, c);
          SCOPED_TRACE(testing::Message() << "edit " << edit << " cell " << r << "," << c);
          const bool want = edit == 0   ? (!in && before[i])
                            : edit == 1 ? (in && before[i])
                                        : before[i];
          if (edit != 2 || !in) {
            ASSERT_EQ(after[i], want);
          }
          inside += in;
          alive += in && after[i];
        }
      if (edit == 2 && inside >= 400) {  // even odds
        EXPECT_GT(alive, inside * 4 / 10);
        EXPECT_LT(alive, inside * 6 / 10);
      }
      ExpectGhostsInStep(field);
    }
  }
}

TEST_F(CellBlockTest, ACopiedBlockPastesBackAsTheSameCellsAnywhere) {
  const CellBlock block(7, 9, 21, 37);
  const BString text = RlePattern::Write(field, block);
  RlePattern pattern;
  ASSERT_TRUE(pattern.Read(text)) << pattern.Error().String();
  EXPECT_EQ(pattern.Width(), 37);
  EXPECT_EQ(pattern.Height(), 21);
  EXPECT_EQ(strstr(text.String(), ":T"), nullptr) << "a block is not a torus";

  // Pasted at (row, column), cell (r, c) of the block lands at the cell that
  // is (r - 7) rows and (c - 9) columns on along the field's helix: past the
  // right edge a row continues at the start of the next one.
  for (const auto& [row, column] :
       std::vector<std::pair<int32, int32>>{{7, 9}, {0, 0}, {30, 50}, {50, -10}, {H - 5, W - 20}}) {
    SCOPED_TRACE(testing::Message() << "paste at " << row << "," << column);
    Combrix target;
    target.SetSize(W, H);
    target.Randomize();
    const std::vector<bool> old = Cells(target);
    ASSERT_EQ(pattern.PlaceAt(&target, row, column), 0);
    std::vector<bool> want = old;
    for (int32 r = 0; r < block.Rows(); r++)
      for (int32 c = 0; c < block.Columns(); c++) {
        int64 at = (static_cast<int64>(row) + r) * W + column + c;
        at = ((at % (W * H)) + W * H) % (W * H);
        want[static_cast<size_t>(at)] =
            before[static_cast<size_t>(block.Row() + r) * W + block.Column() + c];
      }
    ASSERT_EQ(Cells(target), want);
    ExpectGhostsInStep(target);
  }
}

TEST_F(CellBlockTest, APasteTakesThePatternsRuleAndAnEmptyBlockCopiesNothing) {
  field.SetRule(0x12345);
  RlePattern pattern;
  ASSERT_TRUE(pattern.Read(RlePattern::Write(field, CellBlock(1, 1, 2, 2))));
  Combrix target;
  target.SetSize(W, H);
  ASSERT_TRUE(pattern.HasRule());
  ASSERT_NE(pattern.Rule(), target.Rule());
  ASSERT_EQ(pattern.PlaceAt(&target, 4, 4), 0);
  EXPECT_EQ(target.Rule(), pattern.Rule());
  EXPECT_EQ(RlePattern::Write(field, CellBlock()).Length(), 0);
  EXPECT_EQ(RlePattern::Write(field, CellBlock(H, 0, 3, 3)).Length(), 0);
}

TEST(CellBlock, BetweenAndClipping) {
  EXPECT_EQ(CellBlock::Between(5, 9, 2, 3), CellBlock(2, 3, 4, 7));
  EXPECT_EQ(CellBlock(-2, 60, 5, 10).ClippedTo(64, 64), CellBlock(0, 60, 3, 4));
  EXPECT_TRUE(CellBlock(64, 0, 5, 5).ClippedTo(64, 64).IsEmpty());
  EXPECT_TRUE(CellBlock(0, 0, 0, 5).IsEmpty());
}

}  // namespace
