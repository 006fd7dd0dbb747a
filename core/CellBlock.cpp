/*
 * Edits a rectangle of cells directly in the words of the field's current buffer. Clear,
 * ClearOutside and FillRandomly share one path: RowsOf fetches buffer and size, ClippedTo cuts the
 * block to them, the rows are written, and the ghost rows are refreshed last, because they copy
 * real rows that may just have changed. Without a usable field the buffer is null and the edits
 * return with nothing written. The block itself stays as it was, so it may reach past the field.
 */
#include "core/CellBlock.h"

#include "core/CellRows.h"
#include "core/Combrix.h"
#include "kernel/OS.h"

#include <algorithm>
#include <random>

namespace {

struct FieldRows {
  uint32* buffer = nullptr;
  int32 width = 0;
  int32 height = 0;
};

FieldRows RowsOf(Combrix* field) {
  FieldRows rows;
  if (field == nullptr || !field->InitCheck()) return rows;
  field->GetSize(&rows.width, &rows.height);
  rows.buffer = field->GetBuffer();
  return rows;
}

}  // namespace

CellBlock::CellBlock(int32 row, int32 column, int32 rows, int32 columns)
    : fRow(row), fColumn(column), fRows(std::max(rows, 0)), fColumns(std::max(columns, 0)) {}

// Both corners belong to the block, hence the + 1: (5, 2) and (3, 7) give row 3, column 2, 3 rows
// and 6 columns.
CellBlock CellBlock::Between(int32 row1, int32 column1, int32 row2, int32 column2) {
  return CellBlock(std::min(row1, row2), std::min(column1, column2), std::abs(row2 - row1) + 1,
                   std::abs(column2 - column1) + 1);
}

CellBlock CellBlock::Whole(const Combrix& field) {
  if (!field.InitCheck()) return CellBlock();
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  return CellBlock(0, 0, height, width);
}

bool CellBlock::Contains(int32 row, int32 column) const {
  return row >= fRow && row - fRow < fRows && column >= fColumn && column - fColumn < fColumns;
}

CellBlock CellBlock::ClippedTo(int32 width, int32 height) const {
  // The ends are added in 64 bits, so a block near the int32 limit cannot overflow. Row -2 with 5
  // rows becomes row 0 with 3 rows.
  const int64 top = std::max<int64>(fRow, 0);
  const int64 left = std::max<int64>(fColumn, 0);
  const int64 bottom = std::min<int64>(static_cast<int64>(fRow) + fRows, height);
  const int64 right = std::min<int64>(static_cast<int64>(fColumn) + fColumns, width);
  if (IsEmpty() || bottom <= top || right <= left) return CellBlock();
  return CellBlock(static_cast<int32>(top), static_cast<int32>(left),
                   static_cast<int32>(bottom - top), static_cast<int32>(right - left));
}

void CellBlock::Clear(Combrix* field) const {
  const FieldRows f = RowsOf(field);
  const CellBlock block = ClippedTo(f.width, f.height);
  if (f.buffer == nullptr || block.IsEmpty()) return;
  for (int32 r = block.fRow; r < block.fRow + block.fRows; r++)
    cell_rows::SetRange(cell_rows::Row(f.buffer, f.width, r), block.fColumn,
                        block.fColumn + block.fColumns, false);
  cell_rows::RefreshGhostRows(f.buffer, f.width, f.height);
}

void CellBlock::ClearOutside(Combrix* field) const {
  const FieldRows f = RowsOf(field);
  if (f.buffer == nullptr) return;
  const CellBlock block = ClippedTo(f.width, f.height);
  for (int32 r = 0; r < f.height; r++) {
    uint32* row = cell_rows::Row(f.buffer, f.width, r);
    // The block's own first column is passed, so this tests the row alone. An empty block contains
    // no row, and then the whole field is cleared.
    if (!block.Contains(r, block.fColumn)) {
      cell_rows::SetRange(row, 0, f.width, false);
      continue;
    }
    cell_rows::SetRange(row, 0, block.fColumn, false);
    cell_rows::SetRange(row, block.fColumn + block.fColumns, f.width, false);
  }
  cell_rows::RefreshGhostRows(f.buffer, f.width, f.height);
}

void CellBlock::FillRandomly(Combrix* field) const {
  const FieldRows f = RowsOf(field);
  const CellBlock block = ClippedTo(f.width, f.height);
  if (f.buffer == nullptr || block.IsEmpty()) return;
  std::mt19937 random(static_cast<uint32>(system_time()));
  const int32 first = block.fColumn / 32;
  const int32 last = (block.fColumn + block.fColumns - 1) / 32;
  for (int32 r = block.fRow; r < block.fRow + block.fRows; r++) {
    uint32* row = cell_rows::Row(f.buffer, f.width, r);
    // Whole words of random bits, kept only inside the block's columns.
    for (int32 w = first; w <= last; w++) {
      const int32 from = std::max(block.fColumn, w * 32) - w * 32;
      const int32 to = std::min(block.fColumn + block.fColumns, w * 32 + 32) - w * 32;
      // Columns 40 to 49 lie in word 1 with from 8 and to 18, which gives the mask 0x00FFC000. A
      // `to` of 32 is handled apart because shifting a 32-bit value by 32 is undefined.
      const uint32 mask = (0xFFFFFFFFu >> from) & (to == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> to));
      row[w] = (row[w] & ~mask) | (static_cast<uint32>(random()) & mask);
    }
  }
  cell_rows::RefreshGhostRows(f.buffer, f.width, f.height);
}
