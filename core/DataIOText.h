// A whole text read from or written to a BDataIO.
#pragma once

#include "support/DataIO.h"
#include "support/String.h"
#include "support/SupportDefs.h"

// Appends what `source` yields, read in pieces of 1024 bytes, until a piece
// comes back short or the total has reached `limit` (the piece that reaches
// it is kept whole; the first piece is always read). Returns the number of
// bytes appended or the first negative status of a read.
int32 ReadString(BDataIO* source, BString* text, uint32 limit);

// Writes the whole text with a single Write and returns that call's result.
ssize_t WriteString(BDataIO* destination, BString* text);
