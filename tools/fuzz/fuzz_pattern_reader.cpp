// Arbitrary bytes through the reader of every format, gzip-compressed or
// not; see PatternChecks.h. A refusal may point into the unpacked text.
#include "PatternChecks.h"
#include "core/PatternReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndCheck<PatternReader>(data, size, PatternReader::kMaxUnpackedSize);
}
