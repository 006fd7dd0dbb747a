// Arbitrary bytes through the rule-list readers: the notation reader, the
// stream reader over a memory stream, and the entry loop, which must end
// and move forward with every entry, and never keep a line end in a name.
#include "core/DataIOText.h"
#include "core/RuleListLines.h"
#include "core/RuleText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;

  BString raw;
  raw.Append(reinterpret_cast<const char*>(data), static_cast<int32>(size));
  if ((String2Rule(raw) & 0xE000E000) != 0) abort();

  // The first byte picks a limit, so that short limits are reached too.
  const uint32 limit = size > 0 ? (static_cast<uint32>(data[0]) << 8) : 65536;
  BMemoryIO source(data, size);
  BString text;
  const int32 read = ReadString(&source, &text, limit);
  if (read < 0 || read != text.Length() || static_cast<size_t>(read) > size) abort();

  int32 position = 0;
  int32 entries = 0;
  uint32 rule = 0;
  BString name;
  while (true) {
    const int32 before = position;
    if (!ReadRule(raw, &position, &rule, &name)) break;
    // An entry ends at a line end or at the end of the text.
    if (position <= before || position > raw.Length()) abort();
    if (position < raw.Length() && raw[position - 1] != '\n' && raw[position - 1] != '\r') abort();
    if (name.Length() > 63 || name.FindFirst('\r') >= 0 || name.FindFirst('\n') >= 0) abort();
    if ((rule & 0xE000E000) != 0) abort();
    if (++entries > raw.Length()) abort();  // every entry consumes at least its tab
  }
  if (position != raw.Length()) abort();

  // What the writer makes of a rule reads back as that rule.
  BString line;
  WriteRule(&line, rule, "n");
  position = 0;
  uint32 back = 0;
  if (!ReadRule(line, &position, &back, &name) || back != (rule & 0x1FFF1FFF)) abort();
  return 0;
}
