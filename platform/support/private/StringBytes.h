// Byte helpers shared by BString's implementation files. Not part of the
// platform's interface.
#pragma once

#include "support/SupportDefs.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace string_bytes {

inline size_t safe_strlen(const char* s) { return s != nullptr ? std::strlen(s) : 0; }

// Up to `maxLength` bytes of `s`, stopping at a NUL.
inline size_t bounded_strlen(const char* s, int32 maxLength) {
  if (s == nullptr || maxLength <= 0) return 0;
  return strnlen(s, static_cast<size_t>(maxLength));
}

// An offset clamped into 0..length.
inline size_t clamp_offset(int32 offset, size_t length) {
  if (offset <= 0) return 0;
  return std::min(static_cast<size_t>(offset), length);
}

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Lexicographic comparison of two byte ranges as unsigned bytes; -1, 0 or 1.
inline int compare_bytes(const char* a, size_t aLength, const char* b, size_t bLength,
                         bool ignoreCase) {
  const size_t n = std::min(aLength, bLength);
  for (size_t i = 0; i < n; i++) {
    unsigned char x = static_cast<unsigned char>(ignoreCase ? lower(a[i]) : a[i]);
    unsigned char y = static_cast<unsigned char>(ignoreCase ? lower(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (aLength == bLength) return 0;
  return aLength < bLength ? -1 : 1;
}

// First match of `needle` starting at `from` or later, or npos.
inline size_t find_forward(const std::string& hay, const char* needle, size_t needleLength,
                           size_t from, bool ignoreCase) {
  if (from > hay.size() || needleLength > hay.size() - from) return std::string::npos;
  for (size_t i = from; i + needleLength <= hay.size(); i++) {
    if (compare_bytes(hay.data() + i, needleLength, needle, needleLength, ignoreCase) == 0)
      return i;
  }
  return std::string::npos;
}

// Last match lying wholly before `before`, or npos.
inline size_t find_backward(const std::string& hay, const char* needle, size_t needleLength,
                            size_t before, bool ignoreCase) {
  before = std::min(before, hay.size());
  if (needleLength > before) return std::string::npos;
  for (size_t i = before - needleLength + 1; i-- > 0;) {
    if (compare_bytes(hay.data() + i, needleLength, needle, needleLength, ignoreCase) == 0)
      return i;
  }
  return std::string::npos;
}

inline int32 as_result(size_t position) {
  return position == std::string::npos ? B_ERROR : static_cast<int32>(position);
}

}  // namespace string_bytes
