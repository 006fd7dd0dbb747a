// A rule's name as every path that takes one in keeps it: the dialog, a
// drop, a paste, a rename and the document reader. A name is one field of
// a tab-separated line, so tabs, line feeds and carriage returns become
// blanks; it keeps at most kMaxBytes bytes, cut where a character begins.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

class RuleName {
 public:
  static const int32 kMaxBytes = 63;

  // `length` below 0 takes the text up to its terminator. Nothing else is
  // changed: blanks at either end stay, as a document holds them.
  static BString Clean(const char* name, int32 length = -1);
};
