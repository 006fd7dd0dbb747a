// A block of whole rows and columns of the cell field, in the field's own
// coordinates (real row 0 at the top, column 0 at the left of each row), and
// the edits that act on one: the selection the Edit menu works on.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

class Combrix;

class CellBlock {
 public:
  CellBlock() = default;
  CellBlock(int32 row, int32 column, int32 rows, int32 columns);
  // The block that has both cells as corners, given in any order.
  static CellBlock Between(int32 row1, int32 column1, int32 row2, int32 column2);
  static CellBlock Whole(const Combrix& field);

  int32 Row() const { return fRow; }
  int32 Column() const { return fColumn; }
  int32 Rows() const { return fRows; }
  int32 Columns() const { return fColumns; }
  bool IsEmpty() const { return fRows <= 0 || fColumns <= 0; }
  bool Contains(int32 row, int32 column) const;
  bool operator==(const CellBlock&) const = default;

  // The part that lies in a field of that size; empty when none does.
  CellBlock ClippedTo(int32 width, int32 height) const;

  // Edits of the field, clipped to it; each keeps the ghost rows in step.
  void Clear(Combrix* field) const;
  void ClearOutside(Combrix* field) const;
  // Each cell alive with even odds, as Randomize fills the field.
  void FillRandomly(Combrix* field) const;

 private:
  int32 fRow = 0;
  int32 fColumn = 0;
  int32 fRows = 0;
  int32 fColumns = 0;
};
