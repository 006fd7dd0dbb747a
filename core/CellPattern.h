// A two-state pattern as read from a file: its size, its live cells as runs
// of rows and, where the file names one, its rule. The readers of the
// pattern formats fill it; it places itself into a cell buffer or the field.
//
// Rows and columns are the file's own, which is our grid mirrored left to
// right; the placing mirrors them back.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

#include <vector>

class Combrix;

// A run of live cells of one row, in the file's own orientation.
struct RleRun {
  int32 row;
  int32 column;
  int32 length;
};

class CellPattern {
 public:
  // Larger sides are refused before anything is read: no field is that big.
  static const int32 kMaxSide = 65536;

  CellPattern();

  // Set when a read failed: the message starts "line L, column C: ".
  const BString& Error() const { return fError; }
  int64 ErrorPosition() const { return fErrorPosition; }  // byte offset; -1 when read
  int32 ErrorLine() const { return fErrorLine; }          // from 1; 0 when read
  int32 ErrorColumn() const { return fErrorColumn; }

  int32 Width() const { return fWidth; }
  int32 Height() const { return fHeight; }
  bool HasRule() const { return fHasRule; }
  uint32 Rule() const { return fRule; }
  const std::vector<RleRun>& Runs() const { return fRuns; }  // by row, then column
  int64 LiveCells() const;

  // Nothing is written unless the last read succeeded.
  // Clears a cell buffer of Combrix's layout (height + 2 rows of width / 32
  // words, ghost rows first and last), puts the pattern in its middle,
  // mirrored back, and refreshes the ghost rows. Returns the number of live
  // cells that did not fit, or -1 (nothing written) for a width that is not
  // a positive multiple of 32 or a height that is not positive.
  int64 PlaceInto(int32 width, int32 height, uint32* buffer) const;
  // The same on the field, which also takes the pattern's rule if it has one.
  int64 PlaceInto(Combrix* field) const;
  // Puts the pattern with its top-left cell at (row, column) of the field,
  // replacing the cells of its box, and takes its rule if it has one.
  // Returns the live cells that fell outside the field, or -1.
  int64 PlaceAt(Combrix* field, int32 row, int32 column) const;

 protected:
  void Clear();
  // Empties the pattern and says what is wrong at `position` of `text`.
  bool Fail(const char* text, int64 position, const BString& error);
  bool Succeed();
  void SetSize(int32 width, int32 height);
  // A rule as files write it, "B2o/S2m34H" or "MAP...", with an optional
  // grid after a colon; [from, to) of `text`.
  bool ReadRule(const char* text, int64 from, int64 to);
  // Runs must come by row, then column; one that touches the last is joined to it.
  void AddRun(int32 row, int32 column, int32 length);

 private:
  bool fValid;  // the last read succeeded
  int32 fWidth;
  int32 fHeight;
  bool fHasRule;
  uint32 fRule;
  std::vector<RleRun> fRuns;
  BString fError;
  int64 fErrorPosition;
  int32 fErrorLine;
  int32 fErrorColumn;
};
