// BString: comparing and searching.
#include "support/String.h"

#include "support/private/StringBytes.h"

using namespace string_bytes;

// ---- comparing ------------------------------------------------------------------

bool BString::operator<(const BString& string) const { return Compare(string) < 0; }

// The ordering operators take the sign of Compare(), which goes by unsigned byte and then by
// length: "ab" sorts before "abc", and the byte 0xC3 sorts after 'z'.
bool BString::operator<=(const BString& string) const { return Compare(string) <= 0; }

// Compares the stored bytes directly. The answer agrees with Compare() == 0, as both take in the
// full length and any NUL inside the text.
bool BString::operator==(const BString& string) const { return fData == string.fData; }

bool BString::operator>=(const BString& string) const { return Compare(string) >= 0; }

bool BString::operator>(const BString& string) const { return Compare(string) > 0; }

bool BString::operator!=(const BString& string) const { return fData != string.fData; }

bool BString::operator<(const char* string) const { return Compare(string) < 0; }

// Goes through Compare() so that a null pointer counts as "": an empty BString equals null.
bool BString::operator==(const char* string) const { return Compare(string) == 0; }

bool BString::operator!=(const char* string) const { return Compare(string) != 0; }

namespace {

// `mine` against `otherLength` bytes at `other`; with a count, both are cut
// to that many bytes first (a count of 0 or less cuts them to nothing).
int compare_whole(const std::string& mine, const char* other, size_t otherLength, bool ignoreCase) {
  return compare_bytes(mine.data(), mine.size(), other, otherLength, ignoreCase);
}

int compare_counted(const std::string& mine, const char* other, size_t otherLength, int32 length,
                    bool ignoreCase) {
  // A count of 0 or less gives n = 0, and then any two texts compare equal. The upper bound is no
  // smaller than the largest int32, so a positive count passes unchanged.
  const size_t n = clamp_offset(length, SIZE_MAX >> 1);
  // Each side is also cut by its own length, so a large count reads past neither: "ab" against
  // "abc" with 10 compares 2 bytes with 3 and gives -1, while with 2 it gives 0.
  return compare_bytes(mine.data(), std::min(n, mine.size()), other, std::min(n, otherLength),
                       ignoreCase);
}

// Used together with safe_strlen() or bounded_strlen(), which give 0 for null, so the pointer and
// the length agree.
const char* text_of(const char* string) { return string != nullptr ? string : ""; }

}  // namespace

int BString::Compare(const BString& string) const {
  return compare_whole(fData, string.fData.data(), string.fData.size(), false);
}

int BString::Compare(const char* string) const {
  return compare_whole(fData, text_of(string), safe_strlen(string), false);
}

int BString::Compare(const BString& string, int32 length) const {
  return compare_counted(fData, string.fData.data(), string.fData.size(), length, false);
}

// The text is read only up to `length` bytes: it need not be terminated.
int BString::Compare(const char* string, int32 length) const {
  // "hello" against "help" with a length of 3 compares "hel" with "hel" and gives 0.
  return compare_counted(fData, text_of(string), bounded_strlen(string, length), length, false);
}

// Folds only A to Z, to lower case, so accented letters in UTF-8 still differ by case. The folding
// also moves some punctuation: '_' sorts after "A" in Compare() but before it here.
int BString::ICompare(const BString& string) const {
  return compare_whole(fData, string.fData.data(), string.fData.size(), true);
}

int BString::ICompare(const char* string) const {
  return compare_whole(fData, text_of(string), safe_strlen(string), true);
}

int BString::ICompare(const BString& string, int32 length) const {
  return compare_counted(fData, string.fData.data(), string.fData.size(), length, true);
}

int BString::ICompare(const char* string, int32 length) const {
  return compare_counted(fData, text_of(string), bounded_strlen(string, length), length, true);
}

// ---- searching --------------------------------------------------------------------

int32 BString::FindFirst(const BString& string) const { return FindFirst(string, 0); }

int32 BString::FindFirst(const char* string) const { return FindFirst(string, 0); }

// Looking for "bc" in "abcabc" from 2 gives 4. An empty string matches at fromOffset itself, up to
// and including the end of the text; an offset past the end gives B_ERROR.
int32 BString::FindFirst(const BString& string, int32 fromOffset) const {
  if (fromOffset < 0) return B_ERROR;
  return as_result(find_forward(fData, string.fData.data(), string.fData.size(),
                                static_cast<size_t>(fromOffset), false));
}

int32 BString::FindFirst(const char* string, int32 fromOffset) const {
  // Null has to be turned away before strlen() reads it; the overload without an offset relies on
  // this check too.
  if (string == nullptr || fromOffset < 0) return B_ERROR;
  return as_result(
      find_forward(fData, string, std::strlen(string), static_cast<size_t>(fromOffset), false));
}

int32 BString::FindFirst(char c) const { return FindFirst(c, 0); }

int32 BString::FindFirst(char c, int32 fromOffset) const {
  if (fromOffset < 0) return B_ERROR;
  // The length of 1 is passed outright, so a NUL byte inside the text can be searched for as well.
  return as_result(find_forward(fData, &c, 1, static_cast<size_t>(fromOffset), false));
}

int32 BString::FindLast(const BString& string) const { return FindLast(string, Length()); }

int32 BString::FindLast(const char* string) const { return FindLast(string, Length()); }

int32 BString::FindLast(const BString& string, int32 beforeOffset) const {
  // Must come before the cast: a negative offset would become a huge size_t, be clamped to the
  // end, and search the whole text.
  if (beforeOffset < 0) return B_ERROR;
  // The match has to end at or before beforeOffset. For "bc" in "abcabc", 6 gives 4, but 5 gives
  // 1, because the later match ends at 6.
  return as_result(find_backward(fData, string.fData.data(), string.fData.size(),
                                 static_cast<size_t>(beforeOffset), false));
}

int32 BString::FindLast(const char* string, int32 beforeOffset) const {
  if (string == nullptr || beforeOffset < 0) return B_ERROR;
  return as_result(
      find_backward(fData, string, std::strlen(string), static_cast<size_t>(beforeOffset), false));
}

int32 BString::FindLast(char c) const { return FindLast(c, Length()); }

// The hit lies strictly before beforeOffset, so passing the last hit back in steps to the next one
// on the left.
int32 BString::FindLast(char c, int32 beforeOffset) const {
  if (beforeOffset < 0) return B_ERROR;
  return as_result(find_backward(fData, &c, 1, static_cast<size_t>(beforeOffset), false));
}

int32 BString::IFindFirst(const char* string) const { return IFindFirst(string, 0); }

int32 BString::IFindFirst(const char* string, int32 fromOffset) const {
  if (string == nullptr || fromOffset < 0) return B_ERROR;
  return as_result(
      find_forward(fData, string, std::strlen(string), static_cast<size_t>(fromOffset), true));
}

int32 BString::IFindLast(const char* string) const {
  if (string == nullptr) return B_ERROR;
  return as_result(find_backward(fData, string, std::strlen(string), fData.size(), true));
}

// ---- free functions --------------------------------------------------------------------

bool operator<(const char* a, const BString& b) { return b.Compare(a) > 0; }

// The BString has to be the receiver, so the sides are swapped. Equality does not mind, but the
// less-than operator above must test for a result greater than 0.
bool operator==(const char* a, const BString& b) { return b.Compare(a) == 0; }

bool operator!=(const char* a, const BString& b) { return b.Compare(a) != 0; }

int Compare(const BString& a, const BString& b) { return a.Compare(b); }

int ICompare(const BString& a, const BString& b) { return a.ICompare(b); }
