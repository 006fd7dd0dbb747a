// Arbitrary bytes through the Life106Pattern reader; see PatternChecks.h.
#include "PatternChecks.h"
#include "core/Life106Pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndCheck<Life106Pattern>(data, size);
}
