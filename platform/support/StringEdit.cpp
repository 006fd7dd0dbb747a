// BString: removing, replacing, case and escapes.
#include "support/String.h"

#include "support/private/StringBytes.h"

using namespace string_bytes;

// ---- removing -------------------------------------------------------------------

BString& BString::Truncate(int32 newLength, bool /*lazy*/) {
  // The clamp means this can only shorten; a newLength past the end changes nothing.
  fData.resize(clamp_offset(newLength, fData.size()));
  return *this;
}

BString& BString::Remove(int32 from, int32 length) {
  const size_t start = clamp_offset(from, fData.size());
  // With "hello", from 3 and length 10, only two bytes remain after the offset, so the result is
  // "hel".
  fData.erase(start, clamp_offset(length, fData.size() - start));
  return *this;
}

BString& BString::RemoveFirst(const char* string) {
  const size_t n = safe_strlen(string);
  // An empty text counts as not found, rather than as a match at every position.
  if (n == 0) return *this;
  size_t at = find_forward(fData, string, n, 0, false);
  if (at != std::string::npos) fData.erase(at, n);
  return *this;
}

BString& BString::RemoveLast(const char* string) {
  const size_t n = safe_strlen(string);
  if (n == 0) return *this;
  size_t at = find_backward(fData, string, n, fData.size(), false);
  if (at != std::string::npos) fData.erase(at, n);
  return *this;
}

// One pass only: text that joins up after a removal is not looked at again, so removing "ab" from
// "aabb" leaves "ab".
BString& BString::RemoveAll(const char* string) { return ReplaceAll(string, "", 0); }

BString& BString::RemoveSet(const char* setOfCharsToRemove) {
  const size_t n = safe_strlen(setOfCharsToRemove);
  if (n == 0) return *this;
  // The set's length leaves out its terminator, so NUL bytes in the string are kept.
  std::erase_if(fData, [&](char c) { return std::memchr(setOfCharsToRemove, c, n) != nullptr; });
  return *this;
}

BString& BString::MoveInto(BString& into, int32 from, int32 length) {
  const size_t start = clamp_offset(from, fData.size());
  const size_t count = clamp_offset(length, fData.size() - start);
  // Order matters: the piece is copied out before the erase and assigned last, so that when into
  // is this string it ends up holding the piece.
  std::string part = fData.substr(start, count);
  fData.erase(start, count);
  into.fData = std::move(part);
  return into;
}

// ---- replacing ---------------------------------------------------------------------

BString& BString::ReplaceFirst(char replaceThis, char withThis) {
  size_t at = fData.find(replaceThis);
  if (at != std::string::npos) fData[at] = withThis;
  return *this;
}

BString& BString::ReplaceLast(char replaceThis, char withThis) {
  size_t at = fData.rfind(replaceThis);
  if (at != std::string::npos) fData[at] = withThis;
  return *this;
}

BString& BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset) {
  for (size_t i = clamp_offset(fromOffset, fData.size()); i < fData.size(); i++) {
    if (fData[i] == replaceThis) fData[i] = withThis;
  }
  return *this;
}

BString& BString::ReplaceFirst(const char* replaceThis, const char* withThis) {
  const size_t n = safe_strlen(replaceThis);
  if (n == 0) return *this;
  size_t at = find_forward(fData, replaceThis, n, 0, false);
  // The replacement is copied first, as it may point into the bytes being replaced.
  if (at != std::string::npos)
    fData.replace(at, n, std::string(withThis != nullptr ? withThis : ""));
  return *this;
}

BString& BString::ReplaceLast(const char* replaceThis, const char* withThis) {
  const size_t n = safe_strlen(replaceThis);
  if (n == 0) return *this;
  size_t at = find_backward(fData, replaceThis, n, fData.size(), false);
  if (at != std::string::npos)
    fData.replace(at, n, std::string(withThis != nullptr ? withThis : ""));
  return *this;
}

// Builds the result separately while searching the old bytes, so inserted text is never matched
// again and the loop ends: replacing "a" with "aa" turns "aba" into "aabaa". A null withThis
// removes the matches.
BString& BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset) {
  const size_t n = safe_strlen(replaceThis);
  if (n == 0) return *this;
  const std::string with(withThis != nullptr ? withThis : "");
  const std::string what(replaceThis, n);  // the arguments may point into our bytes
  // Bytes before the offset are copied as they are, and a match that starts before it is not
  // replaced.
  std::string result(fData, 0, clamp_offset(fromOffset, fData.size()));
  size_t pos = result.size();
  for (;;) {
    size_t at = find_forward(fData, what.data(), n, pos, false);
    if (at == std::string::npos) break;
    result.append(fData, pos, at - pos).append(with);
    // Matches do not overlap: replacing "aa" with "b" in "aaa" takes the first two bytes and gives
    // "ba".
    pos = at + n;
  }
  result.append(fData, pos, std::string::npos);
  fData = std::move(result);
  return *this;
}

BString& BString::ReplaceSet(const char* setOfChars, char with) {
  const size_t n = safe_strlen(setOfChars);
  for (char& c : fData) {
    if (n > 0 && std::memchr(setOfChars, c, n) != nullptr) c = with;
  }
  return *this;
}

// ---- case ------------------------------------------------------------------------------

BString& BString::ToLower() {
  for (char& c : fData)
    c = lower(c);
  return *this;
}

BString& BString::ToUpper() {
  for (char& c : fData)
    c = upper(c);
  return *this;
}

BString& BString::Capitalize() {
  // Lowering everything first turns "hELLO wORLD" into "Hello world". If the first byte is no
  // letter, no later letter is raised in its place.
  ToLower();
  if (!fData.empty()) fData[0] = upper(fData[0]);
  return *this;
}

// A word is a run of letters; its first letter goes up, the others down.
BString& BString::CapitalizeEachWord() {
  // Any non-letter ends the word, so "don't" becomes "Don'T".
  bool inWord = false;
  for (char& c : fData) {
    if (is_alpha(c)) {
      c = inWord ? lower(c) : upper(c);
      inWord = true;
    } else {
      inWord = false;
    }
  }
  return *this;
}

// ---- escaping --------------------------------------------------------------------------

BString& BString::CharacterEscape(const char* setOfCharsToEscape, char escapeWith) {
  const size_t n = safe_strlen(setOfCharsToEscape);
  if (n == 0) return *this;
  std::string result;
  result.reserve(fData.size());
  for (char c : fData) {
    // The escape character is itself escaped only if it is in the set; include it when
    // CharacterDeescape() has to restore the text exactly.
    if (std::memchr(setOfCharsToEscape, c, n) != nullptr) result.push_back(escapeWith);
    result.push_back(c);
  }
  fData = std::move(result);
  return *this;
}

// Each escape character is dropped and the byte after it kept as it is; an
// escape character at the very end is dropped.
BString& BString::CharacterDeescape(char escapeChar) {
  std::string result;
  result.reserve(fData.size());
  for (size_t i = 0; i < fData.size(); i++) {
    if (fData[i] == escapeChar) {
      // Steps to the byte after the escape, which is then stored unexamined: a doubled escape
      // character yields one.
      if (++i >= fData.size()) break;
    }
    result.push_back(fData[i]);
  }
  fData = std::move(result);
  return *this;
}
