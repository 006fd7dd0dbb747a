// Single cells written through their ghost rows, and the history of the
// user's changes: undo and redo put back exactly the field that was, the
// steps on both sides never exceed the limit, and a copy is one bit per
// cell.
#include "core/Combrix.h"
#include "core/FieldCells.h"
#include "core/FieldHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32> Cells(const Combrix& field) {
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  const uint32* words = field.GetBuffer();
  return std::vector<uint32>(words, words + size_t(width / 32) * (height + 2));
}

TEST(FieldCells, ACellIsWrittenInItsRowAndItsGhost) {
  Combrix field;
  field.SetSize(64, 32);
  const size_t row = 2;  // words per row
  // Map row 0 is the last real row, seen through the top ghost.
  EXPECT_TRUE(SetFieldCell(&field, 0, 0, true));
  EXPECT_EQ(field.GetBuffer()[0], 0x80000000u);
  EXPECT_EQ(field.GetBuffer()[32 * row], 0x80000000u);
  // Map row 1 is the first real row, copied into the bottom ghost.
  EXPECT_TRUE(SetFieldCell(&field, 63, 1, true));
  EXPECT_EQ(field.GetBuffer()[row + 1], 1u);
  EXPECT_EQ(field.GetBuffer()[33 * row + 1], 1u);
  EXPECT_TRUE(FieldCell(field, 63, 1));
  EXPECT_FALSE(SetFieldCell(&field, 63, 1, true));  // no change
  EXPECT_TRUE(SetFieldCell(&field, 63, 1, false));
  EXPECT_EQ(field.GetBuffer()[33 * row + 1], 0u);
  // Outside the field, or on one not ready, nothing happens.
  EXPECT_FALSE(SetFieldCell(&field, 64, 1, true));
  EXPECT_FALSE(SetFieldCell(&field, 0, 32, true));
  EXPECT_FALSE(SetFieldCell(&field, -1, 3, true));
  Combrix unsized;
  EXPECT_FALSE(SetFieldCell(&unsized, 0, 0, true));
  EXPECT_FALSE(FieldCell(unsized, 0, 0));
}

TEST(FieldHistory, UndoAndRedoPutBackTheFieldThatWas) {
  Combrix field;
  field.SetSize(64, 64);
  FieldHistory history;
  EXPECT_FALSE(history.Undo(&field));
  EXPECT_FALSE(history.Redo(&field));

  const std::vector<uint32> empty = Cells(field);
  history.Record(field);
  field.Randomize();
  const std::vector<uint32> random = Cells(field);
  history.Record(field);
  SetFieldCell(&field, 5, 7, !FieldCell(field, 5, 7));
  const std::vector<uint32> drawn = Cells(field);

  // Randomize leaves its ghost rows random; the copy put back has true ones.
  auto ghostsTrue = [](std::vector<uint32> cells) {
    RefreshGhostRows(64, 64, cells.data());
    return cells;
  };
  ASSERT_TRUE(history.Undo(&field));
  EXPECT_EQ(Cells(field), ghostsTrue(random));
  ASSERT_TRUE(history.Undo(&field));
  EXPECT_EQ(Cells(field), empty);
  EXPECT_FALSE(history.Undo(&field));
  EXPECT_EQ(history.CountRedo(), 2);
  ASSERT_TRUE(history.Redo(&field));
  EXPECT_EQ(Cells(field), ghostsTrue(random));
  ASSERT_TRUE(history.Redo(&field));
  EXPECT_EQ(Cells(field), drawn);
  EXPECT_FALSE(history.Redo(&field));

  // A new change forgets what was undone.
  history.Undo(&field);
  history.Record(field);
  EXPECT_EQ(history.CountRedo(), 0);
  EXPECT_EQ(history.CountUndo(), 2);
}

TEST(FieldHistory, KeepsTheLastHundredStepsOneBitPerCell) {
  Combrix field;
  field.SetSize(512, 512);
  FieldHistory history;
  for (int32 i = 0; i < 150; i++) {
    history.Record(field);
    SetFieldCell(&field, i, 3, true);
  }
  EXPECT_EQ(history.CountUndo(), FieldHistory::kMaxSteps);
  EXPECT_EQ(history.MemoryBytes(), size_t(FieldHistory::kMaxSteps) * 512 * 512 / 8);
  int32 undone = 0;
  while (history.Undo(&field))
    undone++;
  EXPECT_EQ(undone, 100);
  // The oldest kept step is the field before the 51st change.
  for (int32 x = 0; x < 150; x++)
    EXPECT_EQ(FieldCell(field, x, 3), x < 50) << x;
  // Undone steps and steps to undo share the limit.
  EXPECT_EQ(history.CountRedo(), 100);
  EXPECT_EQ(history.MemoryBytes(), size_t(100) * 512 * 512 / 8);
}

TEST(FieldHistory, StepsOfAnotherSizeAreNotPutBack) {
  Combrix field;
  field.SetSize(64, 64);
  FieldHistory history;
  history.Record(field);
  field.SetSize(96, 64);
  SetFieldCell(&field, 1, 1, true);
  EXPECT_FALSE(history.Undo(&field));
  EXPECT_TRUE(FieldCell(field, 1, 1));
  history.Clear();
  EXPECT_EQ(history.CountUndo(), 0);
  // A field that is not ready records nothing.
  Combrix unsized;
  history.Record(unsized);
  EXPECT_EQ(history.CountUndo(), 0);
}

}  // namespace
