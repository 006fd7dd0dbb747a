// Arbitrary bytes through the PlaintextPattern reader; see PatternChecks.h.
#include "PatternChecks.h"
#include "core/PlaintextPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndCheck<PlaintextPattern>(data, size);
}
