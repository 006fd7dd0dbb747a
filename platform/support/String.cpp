// BString: construction, assignment, appending and inserting, byte access
// and formatting.
#include "support/String.h"

#include "support/private/StringBytes.h"

#include <cinttypes>
#include <cstdio>

using namespace string_bytes;

BString::BString() = default;

BString::BString(const char* string) : fData(string != nullptr ? string : "") {}

BString::BString(const char* string, int32 maxLength)
    : fData(string != nullptr ? string : "", bounded_strlen(string, maxLength)) {}

BString::BString(const BString& string) = default;

// A moved-from std::string is valid but has unspecified contents; clear() makes the source
// reliably empty.
BString::BString(BString&& string) noexcept : fData(std::move(string.fData)) {
  string.fData.clear();
}

BString::~BString() = default;

const char* BString::String() const { return fData.c_str(); }

int32 BString::Length() const { return static_cast<int32>(fData.size()); }

// Counts the bytes that start a character by skipping UTF-8 continuation bytes, which have the
// form 10xxxxxx. For the bytes C3 A9 the first masks to C0 and counts, the second masks to 80 and
// does not, so the result is 1. Nothing checks that the bytes are valid UTF-8.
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

BString& BString::operator=(const char* string) { return SetTo(string); }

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

BString& BString::SetTo(const BString& string) { return *this = string; }

BString& BString::SetTo(const BString& string, int32 maxLength) {
  // Copied out first because string may be this very object.
  std::string part = string.fData.substr(0, clamp_offset(maxLength, string.fData.size()));
  fData = std::move(part);
  return *this;
}

BString& BString::SetTo(char c, int32 count) {
  fData.assign(count > 0 ? static_cast<size_t>(count) : 0, c);
  return *this;
}

// Takes over the other string's bytes and leaves it empty. Adopting itself changes nothing;
// without the test the clear() would lose the text.
BString& BString::Adopt(BString& from) {
  if (this != &from) {
    fData = std::move(from.fData);
    from.fData.clear();
  }
  return *this;
}

// The length is limited by what remains after the offset: from "hello", offset 3 and length 10
// give "lo". The piece is complete before into changes, so into may be this string.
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
  // The caller must provide room for count bytes, which can be fewer than the length asked for.
  std::memcpy(into, fData.data() + from, count);
}

// ---- appending and inserting -----------------------------------------------------

BString& BString::operator+=(const BString& string) {
  fData.append(string.fData);
  return *this;
}

BString& BString::operator+=(const char* string) { return Append(string); }

BString& BString::operator+=(char c) {
  fData.push_back(c);
  return *this;
}

BString& BString::Append(const BString& string) { return *this += string; }

BString& BString::Append(const char* string) {
  if (string != nullptr) fData.append(string);
  return *this;
}

BString& BString::Append(const BString& string, int32 length) {
  fData.append(string.fData, 0, clamp_offset(length, string.fData.size()));
  return *this;
}

// Unlike the counted Prepend() and Insert(), this does not stop at a NUL, so length bytes must be
// readable at string.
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
  // The copy lets a string be prepended to itself without reading bytes that the insert is moving.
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
  // The text may lie in our own bytes, which the insert shifts or reallocates, so a copy is
  // inserted. A position past the end appends.
  if (string != nullptr) fData.insert(clamp_offset(position, fData.size()), std::string(string));
  return *this;
}

BString& BString::Insert(const char* string, int32 length, int32 position) {
  if (string != nullptr) {
    fData.insert(clamp_offset(position, fData.size()),
                 std::string(string, bounded_strlen(string, length)));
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

// ---- bytes ------------------------------------------------------------------------------

char BString::operator[](int32 index) const { return ByteAt(index); }

// A result of 0 may also be a stored NUL; compare the index with Length() to tell the two apart.
char BString::ByteAt(int32 index) const {
  if (index < 0 || static_cast<size_t>(index) >= fData.size()) return 0;
  return fData[static_cast<size_t>(index)];
}

// Opens at least maxLength bytes for writing and never shortens the string. Bytes added are zero
// and already count in Length(), so UnlockBuffer() has to follow to set the real length. The
// pointer holds until the string is next changed.
char* BString::LockBuffer(int32 maxLength) {
  if (maxLength > 0 && static_cast<size_t>(maxLength) > fData.size())
    fData.resize(static_cast<size_t>(maxLength));
  return fData.data();
}

BString& BString::UnlockBuffer(int32 length) {
  if (length < 0) {
    // The search for a NUL stops at the size, so a completely filled buffer keeps all its bytes.
    // After LockBuffer(100) on an empty string and writing "hello" into it, the length becomes 5.
    fData.resize(strnlen(fData.data(), fData.size()));
  } else {
    // A length above the size that LockBuffer() left is cut to that size.
    fData.resize(clamp_offset(length, fData.size()));
  }
  return *this;
}

// ---- formatting --------------------------------------------------------------------------

namespace {

template <typename T>
void append_formatted(std::string& into, const char* format, T value) {
  // 64 bytes hold any 64-bit integer in decimal, which needs at most 20 characters. The format
  // must match T.
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, format, value);
  // snprintf returns the full length even when it had to cut the text, hence the limit of 63, the
  // characters that fit before the terminator.
  if (n > 0) into.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

}  // namespace

BString& BString::operator<<(const char* string) { return Append(string); }

BString& BString::operator<<(const BString& string) { return Append(string); }

BString& BString::operator<<(char c) {
  fData.push_back(c);
  return *this;
}

BString& BString::operator<<(bool value) { return Append(value ? "true" : "false"); }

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

BString& BString::operator<<(float value) { return *this << static_cast<double>(value); }

// Large values need more room than the small buffer; snprintf says how much.
BString& BString::operator<<(double value) {
  // A first pass without a buffer only measures: 3.14159 gives n = 4, for "3.14".
  int n = std::snprintf(nullptr, 0, "%.2f", value);
  if (n <= 0) return *this;
  const size_t at = fData.size();
  // One byte more than the text, because snprintf also writes a terminator; the last resize drops
  // it again.
  fData.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(fData.data() + at, static_cast<size_t>(n) + 1, "%.2f", value);
  fData.resize(at + static_cast<size_t>(n));
  return *this;
}
