// Arbitrary bytes through the strict rule readers: they end, report a
// position inside the text when they refuse it, and what they accept is
// written and read back as the same word in every form.
#include "core/CommunityRuleFormats.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const int32 length = static_cast<int32>(size);
  const RuleParseResult result = ParseRuleText(reinterpret_cast<const char*>(data), length);
  if (!result.ok) {
    if (result.position < 0 || result.position > length || result.error.Length() == 0 ||
        result.rule != 0)
      abort();
    return 0;
  }
  if ((result.rule & 0xE000E000) != 0 || result.position != -1) abort();
  for (const BString& text :
       {RuleToSlashText(result.rule), RuleToLowerText(result.rule), RuleToMapText(result.rule)}) {
    const RuleParseResult back = ParseRuleText(text);
    if (!back.ok || back.rule != result.rule) abort();
  }
  return 0;
}
