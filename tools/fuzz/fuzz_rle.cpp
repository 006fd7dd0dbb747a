// Arbitrary bytes through the RlePattern reader; see PatternChecks.h.
#include "PatternChecks.h"
#include "core/RlePattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndCheck<RlePattern>(data, size);
}
