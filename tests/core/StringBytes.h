// Byte-exact passage between std::string and BString, NUL bytes included,
// for tests that compare texts.
#pragma once

#include "support/String.h"

#include <string>

inline BString Bytes(const std::string& s) {
  BString text;
  text.Append(s.data(), static_cast<int32>(s.size()));
  return text;
}

inline std::string Std(const BString& s) {
  return std::string(s.String(), static_cast<size_t>(s.Length()));
}
