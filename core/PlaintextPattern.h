// Plaintext (".cells"): lines starting with '!' are comments, every other
// line is one row, '.' for a dead cell and 'O' for a live one. Short rows
// end in dead cells.
#pragma once

#include "core/CellPattern.h"
#include "support/SupportDefs.h"

class PlaintextPattern : public CellPattern {
 public:
  // The first line that is not blank is a comment or a row of '.' and 'O' only.
  static bool Recognizes(const char* text, int64 length);

  bool Read(const char* text, int64 length);
};
