// UTF-8 helpers for editors: where characters begin and end, how to make
// arbitrary bytes into well-formed text, and how to cut text to a byte
// limit without splitting a character.
#pragma once

#include "support/SupportDefs.h"

#include <algorithm>
#include <string>

namespace utf8 {

inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The length of the well-formed character at `s[at]` (1 to 4), or 0 when
// the bytes there are not one (a stray continuation, an overlong form, a
// surrogate, a value above U+10FFFF, or a sequence cut short).
inline int32 CharLength(const std::string& s, size_t at) {
  if (at >= s.size()) return 0;
  auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(at);
  if (c < 0x80) return 1;
  int32 n = 0;
  uint32 lowest = 0;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
    lowest = 0x80;
  } else if ((c & 0xf0) == 0xe0) {
    n = 3;
    lowest = 0x800;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + static_cast<size_t>(n) > s.size()) return 0;
  uint32 value = c & (0x7f >> n);
  for (int32 i = 1; i < n; i++) {
    if (!IsContinuation(s[at + static_cast<size_t>(i)])) return 0;
    value = (value << 6) | (b(at + static_cast<size_t>(i)) & 0x3f);
  }
  if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  return n;
}

// The bytes as well-formed UTF-8: every byte that does not start a
// well-formed character becomes U+FFFD.
inline std::string Sanitize(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    int32 n = CharLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i++;
    } else {
      out.append(s, i, static_cast<size_t>(n));
      i += static_cast<size_t>(n);
    }
  }
  return out;
}

// In well-formed text: the start of the character before `offset` (0 at
// the start), and the end of the character at `offset`.
inline size_t Previous(const std::string& s, size_t offset) {
  if (offset == 0) return 0;
  size_t i = std::min(offset, s.size()) - 1;
  while (i > 0 && IsContinuation(s[i]))
    i--;
  return i;
}

inline size_t Next(const std::string& s, size_t offset) {
  if (offset >= s.size()) return s.size();
  size_t i = offset + 1;
  while (i < s.size() && IsContinuation(s[i]))
    i++;
  return i;
}

// The nearest character boundary at or before `offset`.
inline size_t Floor(const std::string& s, size_t offset) {
  if (offset >= s.size()) return s.size();
  while (offset > 0 && IsContinuation(s[offset]))
    offset--;
  return offset;
}

}  // namespace utf8
