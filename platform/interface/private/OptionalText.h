// A text that may be absent (null), as a control's label and a string
// view's text are: kept as a string and whether there is one.
#pragma once

#include <string>
#include <utility>

// Stores `text` (null: none); false when that is what was there.
inline bool set_optional_text(const char* text, std::string* value, bool* present) {
  std::string next = text != nullptr ? text : "";
  if (next == *value && *present == (text != nullptr)) return false;
  *value = std::move(next);
  *present = text != nullptr;
  return true;
}
