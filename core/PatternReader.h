// Reads a pattern file in any of the two-state formats, found by its
// content whatever the file is called: RLE, macrocell, Life 1.06 and
// plaintext, each also gzip-compressed.
#pragma once

#include "core/CellPattern.h"
#include "support/SupportDefs.h"

class PatternReader : public CellPattern {
 public:
  enum Format { kUnknown, kRle, kMacrocell, kLife106, kPlaintext };

  // A compressed file may unpack to no more than a file may be to be loaded.
  static const int64 kMaxUnpackedSize = 64 * 1024 * 1024;

  PatternReader();

  // On failure the pattern is empty and Error() says what is wrong, with
  // its line and column (of the unpacked text for a compressed file).
  bool Read(const char* bytes, int64 length);

  Format GetFormat() const { return fFormat; }  // of the last read, if it was recognised
  bool WasCompressed() const { return fCompressed; }

 private:
  bool ReadText(const char* text, int64 length);

  Format fFormat;
  bool fCompressed;
};
