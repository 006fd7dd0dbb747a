// Arbitrary bytes through the MacrocellPattern reader; see PatternChecks.h.
#include "PatternChecks.h"
#include "core/MacrocellPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndCheck<MacrocellPattern>(data, size);
}
