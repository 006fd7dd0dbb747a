#include "core/RuleName.h"

#include "support/Utf8.h"

#include <cstring>
#include <string>

BString RuleName::Clean(const char* name, int32 length) {
  if (name == nullptr) return BString();
  if (length < 0) length = static_cast<int32>(std::strlen(name));
  std::string clean(name, static_cast<size_t>(length));
  // Cut before the character that would cross the limit, even when the
  // bytes are not well-formed: a continuation byte never starts the rest.
  if (clean.size() > static_cast<size_t>(kMaxBytes))
    clean.resize(utf8::Floor(clean, static_cast<size_t>(kMaxBytes)));
  for (char& c : clean) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return BString(clean.c_str(), static_cast<int32>(clean.size()));
}
