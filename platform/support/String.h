// A length-tracked byte string. It holds any bytes, NUL included; String()
// is always NUL-terminated after the last byte. Offsets and lengths are
// int32; an offset or length out of range is clamped, never undefined.
#pragma once

#include "support/SupportDefs.h"

#include <string>

class BString {
 public:
  BString();
  BString(const char* string);                   // NOLINT: implicit like the platform's
  BString(const char* string, int32 maxLength);  // up to `maxLength` bytes, to a NUL
  BString(const BString& string);
  BString(BString&& string) noexcept;
  ~BString();

  const char* String() const;
  int32 Length() const;
  int32 CountChars() const;  // UTF-8 characters

  BString& operator=(const BString& string);
  BString& operator=(BString&& string) noexcept;
  BString& operator=(const char* string);
  BString& operator=(char c);
  BString& SetTo(const char* string);
  BString& SetTo(const char* string, int32 maxLength);
  BString& SetTo(const BString& string);
  BString& SetTo(const BString& string, int32 maxLength);
  BString& SetTo(char c, int32 count);
  BString& Adopt(BString& from);

  BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
  void CopyInto(char* into, int32 fromOffset, int32 length) const;

  BString& operator+=(const BString& string);
  BString& operator+=(const char* string);
  BString& operator+=(char c);
  BString& Append(const BString& string);
  BString& Append(const char* string);
  BString& Append(const BString& string, int32 length);
  BString& Append(const char* string, int32 length);  // exactly `length` bytes, NUL included
  BString& Append(char c, int32 count);
  BString& Prepend(const char* string);
  BString& Prepend(const BString& string);
  BString& Prepend(const char* string, int32 length);  // up to `length` bytes, to a NUL
  BString& Prepend(char c, int32 count);
  BString& Insert(const char* string, int32 position);
  BString& Insert(const char* string, int32 length,
                  int32 position);  // up to `length` bytes, to a NUL
  BString& Insert(const BString& string, int32 position);
  BString& Insert(char c, int32 count, int32 position);

  BString& Truncate(int32 newLength, bool lazy = true);
  BString& Remove(int32 from, int32 length);
  BString& RemoveFirst(const char* string);
  BString& RemoveLast(const char* string);
  BString& RemoveAll(const char* string);
  BString& RemoveSet(const char* setOfCharsToRemove);
  BString& MoveInto(BString& into, int32 from, int32 length);

  bool operator<(const BString& string) const;
  bool operator<=(const BString& string) const;
  bool operator==(const BString& string) const;
  bool operator>=(const BString& string) const;
  bool operator>(const BString& string) const;
  bool operator!=(const BString& string) const;
  bool operator<(const char* string) const;
  bool operator==(const char* string) const;
  bool operator!=(const char* string) const;

  // strcmp-like, as unsigned bytes, results -1, 0 or 1; every byte of a
  // BString counts, NULs included. The counted forms compare at most `length`
  // bytes as strncmp does (a shorter string differs); a null text is "".
  int Compare(const BString& string) const;
  int Compare(const char* string) const;
  int Compare(const BString& string, int32 length) const;
  int Compare(const char* string, int32 length) const;
  int ICompare(const BString& string) const;
  int ICompare(const char* string) const;
  int ICompare(const BString& string, int32 length) const;
  int ICompare(const char* string, int32 length) const;

  // Searches return the offset found or B_ERROR (also for a null text or a
  // negative offset). FindFirst looks at matches starting at `fromOffset` or
  // later; FindLast at matches lying wholly before `beforeOffset`, so for a
  // character at offsets strictly before it. Offsets past the end are
  // clamped for FindLast and find nothing for FindFirst.
  int32 FindFirst(const BString& string) const;
  int32 FindFirst(const char* string) const;
  int32 FindFirst(const BString& string, int32 fromOffset) const;
  int32 FindFirst(const char* string, int32 fromOffset) const;
  int32 FindFirst(char c) const;
  int32 FindFirst(char c, int32 fromOffset) const;
  int32 FindLast(const BString& string) const;
  int32 FindLast(const char* string) const;
  int32 FindLast(const BString& string, int32 beforeOffset) const;
  int32 FindLast(const char* string, int32 beforeOffset) const;
  int32 FindLast(char c) const;
  int32 FindLast(char c, int32 beforeOffset) const;
  int32 IFindFirst(const char* string) const;
  int32 IFindFirst(const char* string, int32 fromOffset) const;
  int32 IFindLast(const char* string) const;

  BString& ReplaceFirst(char replaceThis, char withThis);
  BString& ReplaceLast(char replaceThis, char withThis);
  BString& ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
  BString& ReplaceFirst(const char* replaceThis, const char* withThis);
  BString& ReplaceLast(const char* replaceThis, const char* withThis);
  BString& ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);
  BString& ReplaceSet(const char* setOfChars, char with);

  BString& ToLower();  // ASCII letters only; other bytes stay as they are
  BString& ToUpper();
  BString& Capitalize();
  BString& CapitalizeEachWord();

  BString& CharacterEscape(const char* setOfCharsToEscape, char escapeWith);
  BString& CharacterDeescape(char escapeChar);

  char operator[](int32 index) const;  // 0 when out of range
  char ByteAt(int32 index) const;      // 0 when out of range

  // Direct access for writers; UnlockBuffer(-1) takes the length from strlen.
  char* LockBuffer(int32 maxLength);
  BString& UnlockBuffer(int32 length = -1);

  BString& operator<<(const char* string);
  BString& operator<<(const BString& string);
  BString& operator<<(char c);
  BString& operator<<(bool value);
  BString& operator<<(int32 value);
  BString& operator<<(uint32 value);
  BString& operator<<(int64 value);
  BString& operator<<(uint64 value);
  BString& operator<<(long long value);
  BString& operator<<(unsigned long long value);
  BString& operator<<(float value);   // two decimals, as "%.2f"
  BString& operator<<(double value);  // two decimals

  const std::string& StdString() const { return fData; }

 private:
  std::string fData;
};

bool operator<(const char* a, const BString& b);
bool operator==(const char* a, const BString& b);
bool operator!=(const char* a, const BString& b);
int Compare(const BString& a, const BString& b);
int ICompare(const BString& a, const BString& b);
