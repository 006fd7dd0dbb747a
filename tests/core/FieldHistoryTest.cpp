// The history of the user's changes: undo and redo put back exactly the field that was, the
// steps on both sides never exceed the limit, and a copy is one bit per
// cell.
#include "core/CellRows.h"
#include "core/Combrix.h"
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

bool Alive(const Combrix& field, int32 row, int32 column) {
  int32 width = 0;
  field.GetSize(&width, nullptr);
  return cell_rows::IsAlive(cell_rows::Row(field.GetBuffer(), width, row), column);
}

void Set(Combrix* field, int32 row, int32 column, bool alive) {
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  cell_rows::SetRange(cell_rows::Row(field->GetBuffer(), width, row), column, column + 1, alive);
  cell_rows::RefreshGhostRows(field->GetBuffer(), width, height);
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
  Set(&field, 7, 5, !Alive(field, 7, 5));
  const std::vector<uint32> drawn = Cells(field);

  // Randomize leaves its ghost rows random; the copy put back has true ones.
  auto ghostsTrue = [](std::vector<uint32> cells) {
    cell_rows::RefreshGhostRows(cells.data(), 64, 64);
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
    Set(&field, 3, i, true);
  }
  EXPECT_EQ(history.CountUndo(), FieldHistory::kMaxSteps);
  EXPECT_EQ(history.MemoryBytes(), size_t(FieldHistory::kMaxSteps) * 512 * 512 / 8);
  int32 undone = 0;
  while (history.Undo(&field))
    undone++;
  EXPECT_EQ(undone, 100);
  // The oldest kept step is the field before the 51st change.
  for (int32 x = 0; x < 150; x++)
    EXPECT_EQ(Alive(field, 3, x), x < 50) << x;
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
  Set(&field, 1, 1, true);
  EXPECT_FALSE(history.Undo(&field));
  EXPECT_TRUE(Alive(field, 1, 1));
  history.Clear();
  EXPECT_EQ(history.CountUndo(), 0);
  // A field that is not ready records nothing.
  Combrix unsized;
  history.Record(unsized);
  EXPECT_EQ(history.CountUndo(), 0);
}

}  // namespace
