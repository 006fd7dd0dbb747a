// Life 1.06: a first line "#Life 1.06", then the column and row of one live
// cell a line ("x y", either may be negative). The pattern is the box of
// its cells.
#pragma once

#include "core/CellPattern.h"
#include "support/SupportDefs.h"

class Life106Pattern : public CellPattern {
 public:
  static bool Recognizes(const char* text, int64 length);

  bool Read(const char* text, int64 length);
};
