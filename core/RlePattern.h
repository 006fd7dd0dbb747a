// Patterns in the run-length text other simulators read and write:
//
//   x = 512, y = 512, rule = MAP...:T512,512-1
//   3bo2b2o$...!
//
// Their hexagonal grid is ours mirrored left to right, and their torus
// T<w>,<h>-1 joins the left and right edges with a shift of one row, which
// on the mirrored pattern is our helix. A file written here therefore
// evolves there exactly as the field does here.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

#include <string>
#include <vector>

class CellBlock;
class Combrix;

// A run of live cells of one row, in the file's own orientation.
struct RleRun {
  int32 row;
  int32 column;
  int32 length;
};

class RlePattern {
 public:
  // Larger sides are refused before anything is read: no field is that big.
  static const int32 kMaxSide = 65536;

  RlePattern();

  // Reads a whole file. On failure the pattern is empty and Error() says
  // what is wrong, with its line and column.
  bool Read(const char* text, int64 length);
  bool Read(const BString& text);

  const BString& Error() const { return fError; }
  int64 ErrorPosition() const { return fErrorPosition; }  // byte offset; -1 when read

  int32 Width() const { return fWidth; }
  int32 Height() const { return fHeight; }
  bool HasRule() const { return fHasRule; }
  uint32 Rule() const { return fRule; }
  const std::vector<RleRun>& Runs() const { return fRuns; }  // by row, then column
  int64 LiveCells() const;

  // Nothing is written unless the last Read succeeded.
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

  // The real rows of a buffer of Combrix's layout as a whole file.
  static BString Write(int32 width, int32 height, const uint32* buffer, uint32 rule);
  static BString Write(const Combrix& field);
  // One block of the field alone, with the field's rule and no torus: a
  // block has no edges to join.
  static BString Write(const Combrix& field, const CellBlock& block);

 private:
  bool Fail(const char* text, int64 position, const BString& error);
  bool ReadHeader(const char* text, int64 start, int64 end);
  bool ReadBody(const char* text, int64 start, int64 length);
  template <typename MirroredRow>
  static BString WriteRows(int32 width, int32 height, uint32 rule, const std::string& suffix,
                           MirroredRow mirroredRow);

  bool fValid;  // the last Read succeeded
  int32 fWidth;
  int32 fHeight;
  bool fHasRule;
  uint32 fRule;
  std::vector<RleRun> fRuns;
  BString fError;
  int64 fErrorPosition;
};
