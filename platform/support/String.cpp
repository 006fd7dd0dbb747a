#include "support/String.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

size_t safe_strlen(const char* s) {
  return s != nullptr ? std::strlen(s) : 0;
}

// Up to `maxLength` bytes of `s`, stopping at a NUL.
size_t bounded_strlen(const char* s, int32 maxLength) {
  if (s == nullptr || maxLength <= 0) return 0;
  return strnlen(s, static_cast<size_t>(maxLength));
}

// An offset clamped into 0..length.
size_t clamp_offset(int32 offset, size_t length) {
  if (offset <= 0) return 0;
  return std::min(static_cast<size_t>(offset), length);
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Lexicographic comparison of two byte ranges as unsigned bytes; -1, 0 or 1.
int compare_bytes(const char* a, size_t aLength, const char* b, size_t bLength, bool ignoreCase) {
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
size_t find_forward(const std::string& hay, const char* needle, size_t needleLength, size_t from,
                    bool ignoreCase) {
  if (from > hay.size() || needleLength > hay.size() - from) return std::string::npos;
  for (size_t i = from; i + needleLength <= hay.size(); i++) {
    if (compare_bytes(hay.data() + i, needleLength, needle, needleLength, ignoreCase) == 0) return i;
  }
  return std::string::npos;
}

// Last match lying wholly before `before`, or npos.
size_t find_backward(const std::string& hay, const char* needle, size_t needleLength, size_t before,
                     bool ignoreCase) {
  before = std::min(before, hay.size());
  if (needleLength > before) return std::string::npos;
  for (size_t i = before - needleLength + 1; i-- > 0;) {
    if (compare_bytes(hay.data() + i, needleLength, needle, needleLength, ignoreCase) == 0) return i;
  }
  return std::string::npos;
}

int32 as_result(size_t position) {
  return position == std::string::npos ? B_ERROR : static_cast<int32>(position);
}

}  // namespace

BString::BString() = default;

BString::BString(const char* string) : fData(string != nullptr ? string : "") {}

BString::BString(const char* string, int32 maxLength)
    : fData(string != nullptr ? string : "", bounded_strlen(string, maxLength)) {}

BString::BString(const BString& string) = default;

BString::BString(BString&& string) noexcept : fData(std::move(string.fData)) {
  string.fData.clear();
}

BString::~BString() = default;

const char* BString::String() const {
  return fData.c_str();
}

int32 BString::Length() const {
  return static_cast<int32>(fData.size());
}

int32 BString::CountChars() const {
  int32 count = 0;
  for (char c : fData) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) count++;
  }
  return count;
}

// ---- assignment ---------------------------------------------------------------

BString& BString::operator=(const BString& string) {
  if (this != &string) fData = string.fData;
  return *this;
}

BString& BString::operator=(BString&& string) noexcept {
  if (this != &string) {
    fData = std::move(string.fData);
    string.fData.clear();
  }
  return *this;
}

BString& BString::operator=(const char* string) {
  return SetTo(string);
}

BString& BString::operator=(char c) {
  fData.assign(1, c);
  return *this;
}

BString& BString::SetTo(const char* string) {
  // assign() copes with a pointer into our own bytes.
  fData.assign(string != nullptr ? string : "");
  return *this;
}

BString& BString::SetTo(const char* string, int32 maxLength) {
  fData.assign(string != nullptr ? string : "", bounded_strlen(string, maxLength));
  return *this;
}

BString& BString::SetTo(const BString& string) {
  return *this = string;
}

BString& BString::SetTo(const BString& string, int32 maxLength) {
  std::string part = string.fData.substr(0, clamp_offset(maxLength, string.fData.size()));
  fData = std::move(part);
  return *this;
}

BString& BString::SetTo(char c, int32 count) {
  fData.assign(count > 0 ? static_cast<size_t>(count) : 0, c);
  return *this;
}

BString& BString::Adopt(BString& from) {
  if (this != &from) {
    fData = std::move(from.fData);
    from.fData.clear();
  }
  return *this;
}

BString& BString::CopyInto(BString& into, int32 fromOffset, int32 length) const {
  const size_t from = clamp_offset(fromOffset, fData.size());
  std::string part = fData.substr(from, clamp_offset(length, fData.size() - from));
  into.fData = std::move(part);
  return into;
}

// No terminator is written, as on the original platform.
void BString::CopyInto(char* into, int32 fromOffset, int32 length) const {
  if (into == nullptr) return;
  const size_t from = clamp_offset(fromOffset, fData.size());
  const size_t count = clamp_offset(length, fData.size() - from);
  std::memcpy(into, fData.data() + from, count);
}

// ---- appending and inserting -----------------------------------------------------

BString& BString::operator+=(const BString& string) {
  fData.append(string.fData);
  return *this;
}

BString& BString::operator+=(const char* string) {
  return Append(string);
}

BString& BString::operator+=(char c) {
  fData.push_back(c);
  return *this;
}

BString& BString::Append(const BString& string) {
  return *this += string;
}

BString& BString::Append(const char* string) {
  if (string != nullptr) fData.append(string);
  return *this;
}

BString& BString::Append(const BString& string, int32 length) {
  fData.append(string.fData, 0, clamp_offset(length, string.fData.size()));
  return *this;
}

BString& BString::Append(const char* string, int32 length) {
  if (string != nullptr && length > 0) fData.append(string, static_cast<size_t>(length));
  return *this;
}

BString& BString::Append(char c, int32 count) {
  if (count > 0) fData.append(static_cast<size_t>(count), c);
  return *this;
}

BString& BString::Prepend(const char* string) {
  if (string != nullptr) fData.insert(0, string);
  return *this;
}

BString& BString::Prepend(const BString& string) {
  fData.insert(0, std::string(string.fData));
  return *this;
}

BString& BString::Prepend(const char* string, int32 length) {
  if (string != nullptr) fData.insert(0, string, bounded_strlen(string, length));
  return *this;
}

BString& BString::Prepend(char c, int32 count) {
  if (count > 0) fData.insert(static_cast<size_t>(0), static_cast<size_t>(count), c);
  return *this;
}

BString& BString::Insert(const char* string, int32 position) {
  if (string != nullptr) fData.insert(clamp_offset(position, fData.size()), std::string(string));
  return *this;
}

BString& BString::Insert(const char* string, int32 length, int32 position) {
  if (string != nullptr) {
    fData.insert(clamp_offset(position, fData.size()), std::string(string, bounded_strlen(string, length)));
  }
  return *this;
}

BString& BString::Insert(const BString& string, int32 position) {
  fData.insert(clamp_offset(position, fData.size()), std::string(string.fData));
  return *this;
}

BString& BString::Insert(char c, int32 count, int32 position) {
  if (count > 0) fData.insert(clamp_offset(position, fData.size()), static_cast<size_t>(count), c);
  return *this;
}

// ---- removing -------------------------------------------------------------------

BString& BString::Truncate(int32 newLength, bool /*lazy*/) {
  fData.resize(clamp_offset(newLength, fData.size()));
  return *this;
}

BString& BString::Remove(int32 from, int32 length) {
  const size_t start = clamp_offset(from, fData.size());
  fData.erase(start, clamp_offset(length, fData.size() - start));
  return *this;
}

BString& BString::RemoveFirst(const char* string) {
  const size_t n = safe_strlen(string);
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

BString& BString::RemoveAll(const char* string) {
  return ReplaceAll(string, "", 0);
}

BString& BString::RemoveSet(const char* setOfCharsToRemove) {
  const size_t n = safe_strlen(setOfCharsToRemove);
  if (n == 0) return *this;
  std::erase_if(fData, [&](char c) { return std::memchr(setOfCharsToRemove, c, n) != nullptr; });
  return *this;
}

BString& BString::MoveInto(BString& into, int32 from, int32 length) {
  const size_t start = clamp_offset(from, fData.size());
  const size_t count = clamp_offset(length, fData.size() - start);
  std::string part = fData.substr(start, count);
  fData.erase(start, count);
  into.fData = std::move(part);
  return into;
}

// ---- comparing ------------------------------------------------------------------

bool BString::operator<(const BString& string) const {
  return Compare(string) < 0;
}

bool BString::operator<=(const BString& string) const {
  return Compare(string) <= 0;
}

bool BString::operator==(const BString& string) const {
  return fData == string.fData;
}

bool BString::operator>=(const BString& string) const {
  return Compare(string) >= 0;
}

bool BString::operator>(const BString& string) const {
  return Compare(string) > 0;
}

bool BString::operator!=(const BString& string) const {
  return fData != string.fData;
}

bool BString::operator<(const char* string) const {
  return Compare(string) < 0;
}

bool BString::operator==(const char* string) const {
  return Compare(string) == 0;
}

bool BString::operator!=(const char* string) const {
  return Compare(string) != 0;
}

int BString::Compare(const BString& string) const {
  return compare_bytes(fData.data(), fData.size(), string.fData.data(), string.fData.size(), false);
}

int BString::Compare(const char* string) const {
  return compare_bytes(fData.data(), fData.size(), string != nullptr ? string : "", safe_strlen(string), false);
}

int BString::Compare(const BString& string, int32 length) const {
  const size_t n = clamp_offset(length, SIZE_MAX >> 1);
  return compare_bytes(fData.data(), std::min(n, fData.size()), string.fData.data(),
                       std::min(n, string.fData.size()), false);
}

int BString::Compare(const char* string, int32 length) const {
  const size_t n = clamp_offset(length, SIZE_MAX >> 1);
  return compare_bytes(fData.data(), std::min(n, fData.size()), string != nullptr ? string : "",
                       bounded_strlen(string, length), false);
}

int BString::ICompare(const BString& string) const {
  return compare_bytes(fData.data(), fData.size(), string.fData.data(), string.fData.size(), true);
}

int BString::ICompare(const char* string) const {
  return compare_bytes(fData.data(), fData.size(), string != nullptr ? string : "", safe_strlen(string), true);
}

int BString::ICompare(const BString& string, int32 length) const {
  const size_t n = clamp_offset(length, SIZE_MAX >> 1);
  return compare_bytes(fData.data(), std::min(n, fData.size()), string.fData.data(),
                       std::min(n, string.fData.size()), true);
}

int BString::ICompare(const char* string, int32 length) const {
  const size_t n = clamp_offset(length, SIZE_MAX >> 1);
  return compare_bytes(fData.data(), std::min(n, fData.size()), string != nullptr ? string : "",
                       bounded_strlen(string, length), true);
}

// ---- searching --------------------------------------------------------------------

int32 BString::FindFirst(const BString& string) const {
  return FindFirst(string, 0);
}

int32 BString::FindFirst(const char* string) const {
  return FindFirst(string, 0);
}

int32 BString::FindFirst(const BString& string, int32 fromOffset) const {
  if (fromOffset < 0) return B_ERROR;
  return as_result(find_forward(fData, string.fData.data(), string.fData.size(),
                                static_cast<size_t>(fromOffset), false));
}

int32 BString::FindFirst(const char* string, int32 fromOffset) const {
  if (string == nullptr || fromOffset < 0) return B_ERROR;
  return as_result(find_forward(fData, string, std::strlen(string), static_cast<size_t>(fromOffset), false));
}

int32 BString::FindFirst(char c) const {
  return FindFirst(c, 0);
}

int32 BString::FindFirst(char c, int32 fromOffset) const {
  if (fromOffset < 0) return B_ERROR;
  return as_result(find_forward(fData, &c, 1, static_cast<size_t>(fromOffset), false));
}

int32 BString::FindLast(const BString& string) const {
  return FindLast(string, Length());
}

int32 BString::FindLast(const char* string) const {
  return FindLast(string, Length());
}

int32 BString::FindLast(const BString& string, int32 beforeOffset) const {
  if (beforeOffset < 0) return B_ERROR;
  return as_result(find_backward(fData, string.fData.data(), string.fData.size(),
                                 static_cast<size_t>(beforeOffset), false));
}

int32 BString::FindLast(const char* string, int32 beforeOffset) const {
  if (string == nullptr || beforeOffset < 0) return B_ERROR;
  return as_result(find_backward(fData, string, std::strlen(string), static_cast<size_t>(beforeOffset), false));
}

int32 BString::FindLast(char c) const {
  return FindLast(c, Length());
}

int32 BString::FindLast(char c, int32 beforeOffset) const {
  if (beforeOffset < 0) return B_ERROR;
  return as_result(find_backward(fData, &c, 1, static_cast<size_t>(beforeOffset), false));
}

int32 BString::IFindFirst(const char* string) const {
  return IFindFirst(string, 0);
}

int32 BString::IFindFirst(const char* string, int32 fromOffset) const {
  if (string == nullptr || fromOffset < 0) return B_ERROR;
  return as_result(find_forward(fData, string, std::strlen(string), static_cast<size_t>(fromOffset), true));
}

int32 BString::IFindLast(const char* string) const {
  if (string == nullptr) return B_ERROR;
  return as_result(find_backward(fData, string, std::strlen(string), fData.size(), true));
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
  if (at != std::string::npos) fData.replace(at, n, std::string(withThis != nullptr ? withThis : ""));
  return *this;
}

BString& BString::ReplaceLast(const char* replaceThis, const char* withThis) {
  const size_t n = safe_strlen(replaceThis);
  if (n == 0) return *this;
  size_t at = find_backward(fData, replaceThis, n, fData.size(), false);
  if (at != std::string::npos) fData.replace(at, n, std::string(withThis != nullptr ? withThis : ""));
  return *this;
}

BString& BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset) {
  const size_t n = safe_strlen(replaceThis);
  if (n == 0) return *this;
  const std::string with(withThis != nullptr ? withThis : "");
  const std::string what(replaceThis, n);  // the arguments may point into our bytes
  std::string result(fData, 0, clamp_offset(fromOffset, fData.size()));
  size_t pos = result.size();
  for (;;) {
    size_t at = find_forward(fData, what.data(), n, pos, false);
    if (at == std::string::npos) break;
    result.append(fData, pos, at - pos).append(with);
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
  for (char& c : fData) c = lower(c);
  return *this;
}

BString& BString::ToUpper() {
  for (char& c : fData) c = upper(c);
  return *this;
}

BString& BString::Capitalize() {
  ToLower();
  if (!fData.empty()) fData[0] = upper(fData[0]);
  return *this;
}

// A word is a run of letters; its first letter goes up, the others down.
BString& BString::CapitalizeEachWord() {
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
      if (++i >= fData.size()) break;
    }
    result.push_back(fData[i]);
  }
  fData = std::move(result);
  return *this;
}

// ---- bytes ------------------------------------------------------------------------------

char BString::operator[](int32 index) const {
  return ByteAt(index);
}

char BString::ByteAt(int32 index) const {
  if (index < 0 || static_cast<size_t>(index) >= fData.size()) return 0;
  return fData[static_cast<size_t>(index)];
}

char* BString::LockBuffer(int32 maxLength) {
  if (maxLength > 0 && static_cast<size_t>(maxLength) > fData.size()) fData.resize(static_cast<size_t>(maxLength));
  return fData.data();
}

BString& BString::UnlockBuffer(int32 length) {
  if (length < 0) {
    fData.resize(strnlen(fData.data(), fData.size()));
  } else {
    fData.resize(clamp_offset(length, fData.size()));
  }
  return *this;
}

// ---- formatting --------------------------------------------------------------------------

namespace {

template <typename T>
void append_formatted(std::string& into, const char* format, T value) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n > 0) into.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

}  // namespace

BString& BString::operator<<(const char* string) {
  return Append(string);
}

BString& BString::operator<<(const BString& string) {
  return Append(string);
}

BString& BString::operator<<(char c) {
  fData.push_back(c);
  return *this;
}

BString& BString::operator<<(bool value) {
  return Append(value ? "true" : "false");
}

BString& BString::operator<<(int32 value) {
  append_formatted(fData, "%" PRId32, value);
  return *this;
}

BString& BString::operator<<(uint32 value) {
  append_formatted(fData, "%" PRIu32, value);
  return *this;
}

BString& BString::operator<<(int64 value) {
  append_formatted(fData, "%" PRId64, value);
  return *this;
}

BString& BString::operator<<(uint64 value) {
  append_formatted(fData, "%" PRIu64, value);
  return *this;
}

BString& BString::operator<<(long long value) {
  append_formatted(fData, "%lld", value);
  return *this;
}

BString& BString::operator<<(unsigned long long value) {
  append_formatted(fData, "%llu", value);
  return *this;
}

BString& BString::operator<<(float value) {
  return *this << static_cast<double>(value);
}

// Large values need more room than the small buffer; snprintf says how much.
BString& BString::operator<<(double value) {
  int n = std::snprintf(nullptr, 0, "%.2f", value);
  if (n <= 0) return *this;
  const size_t at = fData.size();
  fData.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(fData.data() + at, static_cast<size_t>(n) + 1, "%.2f", value);
  fData.resize(at + static_cast<size_t>(n));
  return *this;
}

// ---- free functions --------------------------------------------------------------------

bool operator<(const char* a, const BString& b) {
  return b.Compare(a) > 0;
}

bool operator==(const char* a, const BString& b) {
  return b.Compare(a) == 0;
}

bool operator!=(const char* a, const BString& b) {
  return b.Compare(a) != 0;
}

int Compare(const BString& a, const BString& b) {
  return a.Compare(b);
}

int ICompare(const BString& a, const BString& b) {
  return a.ICompare(b);
}
