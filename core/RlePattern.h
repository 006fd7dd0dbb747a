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

#include "core/CellPattern.h"
#include "support/String.h"
#include "support/SupportDefs.h"

#include <string>

class CellBlock;
class Combrix;

// Read as other simulators read it: the header may be missing (the pattern
// is then as large as its cells), '.' and 'A' stand for b and o, a run
// count may be broken over lines, and the closing '!' may be missing.
class RlePattern : public CellPattern {
 public:
  RlePattern();

  // Reads a whole file. On failure the pattern is empty and Error() says
  // what is wrong, with its line and column.
  bool Read(const char* text, int64 length);
  bool Read(const BString& text);

  // The real rows of a buffer of Combrix's layout as a whole file.
  static BString Write(int32 width, int32 height, const uint32* buffer, uint32 rule);
  static BString Write(const Combrix& field);
  // One block of the field alone, with the field's rule and no torus: a
  // block has no edges to join.
  static BString Write(const Combrix& field, const CellBlock& block);

 private:
  bool ReadHeader(const char* text, int64 start, int64 end);
  bool ReadBody(const char* text, int64 start, int64 length, bool sized);
  template <typename MirroredRow>
  static BString WriteRows(int32 width, int32 height, uint32 rule, const std::string& suffix,
                           MirroredRow mirroredRow);
};
