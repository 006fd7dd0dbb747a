/*
 * Exercises building, editing and formatting of a length-counted byte string that also keeps a
 * terminator. Tables pair an input with the full expected text, and a fresh string is usually
 * built for each call so that one edit cannot hide another's fault. The edges come back
 * throughout: null text, negative or oversized counts and positions, NUL bytes in the data, and
 * arguments that point into the string being changed. In that last case the source bytes must be
 * secured before the buffer moves or is overwritten.
 */
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Goes through counted Append because the text may contain NUL bytes.
BString bytes(const char* data, size_t length) {
  BString s;
  s.Append(data, static_cast<int32>(length));
  return s;
}

// Copies by Length rather than up to the terminator, so a comparison also sees the bytes after a
// NUL.
std::string contents(const BString& s) {
  return std::string(s.String(), static_cast<size_t>(s.Length()));
}

TEST(String, ConstructionAndLength) {
  EXPECT_EQ(BString().Length(), 0);
  EXPECT_STREQ(BString().String(), "");
  EXPECT_STREQ(BString(nullptr).String(), "");
  EXPECT_EQ(BString("hello").Length(), 5);
  // The count is an upper limit here: "hello" with 10 stops at its terminator. Null text and a
  // negative count both give an empty string.
  const struct {
    const char* source;
    int32 maxLength;
    const char* expected;
  } counted[] = {{"hello", 3, "hel"},
                 {"hello", 10, "hello"},
                 {"hello", 0, ""},
                 {"hello", -4, ""},
                 {nullptr, 3, ""}};
  for (const auto& c : counted) {
    EXPECT_EQ(BString(c.source, c.maxLength), c.expected);
    // Starts non-empty, so SetTo must discard the old text even when the new one is empty.
    BString s("previous");
    EXPECT_EQ(s.SetTo(c.source, c.maxLength), c.expected);
  }
  // With no terminator in the array, the constructor must stop after 4 bytes by the count alone.
  const char unterminated[4] = {'w', 'x', 'y', 'z'};
  EXPECT_EQ(BString(unterminated, 4), "wxyz");
}

TEST(String, EmbeddedNulsSurviveCopiesAndMoves) {
  // Six bytes with NULs at 1, 3 and 4; code that relied on strlen would keep only the "a".
  const std::string raw("a\0b\0\0c", 6);
  BString s = bytes(raw.data(), raw.size());
  ASSERT_EQ(s.Length(), 6);
  BString copy(s);
  EXPECT_EQ(contents(copy), raw);
  BString assigned;
  assigned = s;
  EXPECT_EQ(contents(assigned), raw);
  BString moved(std::move(copy));
  EXPECT_EQ(contents(moved), raw);
  EXPECT_EQ(copy.Length(), 0);  // NOLINT: a moved-from string is empty
  BString adopted;
  // Adopt takes the contents over and leaves its source empty, as a move does.
  adopted.Adopt(moved);
  EXPECT_EQ(contents(adopted), raw);
  EXPECT_EQ(moved.Length(), 0);
  BString sum("x");
  sum += s;
  // 1 + 6 = 7, so += adds by the length of its argument and does not stop at the first NUL.
  EXPECT_EQ(sum.Length(), 7);
  EXPECT_EQ(s.ByteAt(3), '\0');
  EXPECT_EQ(s[5], 'c');
  EXPECT_EQ(s.String()[6], '\0');
  EXPECT_EQ(s.StdString(), raw);
}

TEST(String, AssignmentForms) {
  BString s;
  s = "text";
  EXPECT_EQ(s, "text");
  s = 'c';
  EXPECT_EQ(s, "c");
  s = static_cast<const char*>(nullptr);
  EXPECT_EQ(s, "");
  s.SetTo('-', 4);
  EXPECT_EQ(s, "----");
  s.SetTo('-', -1);
  EXPECT_EQ(s, "");
  s.SetTo(BString("abcdef"), 3);
  EXPECT_EQ(s, "abc");
  s.SetTo(BString("abc"), -1);
  EXPECT_EQ(s, "");
  s = "self";
  BString& alias = s;
  // Source and target are the same object; releasing the old text before reading the source would
  // lose it.
  s = alias;
  EXPECT_EQ(s, "self");
  // The source pointer lies inside the buffer being replaced, so its bytes must be saved or
  // shifted before that buffer is freed or overwritten.
  s.SetTo(s.String() + 1);  // from its own bytes
  EXPECT_EQ(s, "elf");
  s.SetTo(s);
  EXPECT_EQ(s, "elf");
}

TEST(String, CountCharsCountsUtf8Characters) {
  // Continuation bytes are not counted: "h\xc3\xa9llo" has 6 bytes but 5 characters, and a
  // four-byte sequence followed by '!' counts as 2.
  const struct {
    const char* text;
    int32 chars;
  } cases[] = {
      {"", 0}, {"hello", 5}, {"h\xc3\xa9llo", 5}, {"\xe2\x82\xac", 1}, {"\xf0\x9f\x98\x80!", 2}};
  for (const auto& c : cases)
    EXPECT_EQ(BString(c.text).CountChars(), c.chars) << c.text;
}

TEST(String, AppendPrependInsert) {
  BString s("mid");
  // Each call returns the string, so they apply from left to right. Every Prepend goes in front of
  // the earlier ones, which leaves the last, "[", leftmost.
  s.Append("dle").Append('!', 2).Prepend("<").Prepend('=', 2).Prepend(BString("["));
  EXPECT_EQ(s, "[==<middle!!");
  s.Prepend("abcdef", 2);
  EXPECT_EQ(s, "ab[==<middle!!");
  // The text doubles while it is its own source, so the length and bytes to add must be fixed
  // before the buffer grows.
  s.Append(s);  // itself
  EXPECT_EQ(s, "ab[==<middle!!ab[==<middle!!");

  // Positions are clamped to the text: 99 appends and -5 inserts at the front, with no byte of the
  // inserted text dropped.
  const struct {
    int32 position;
    const char* expected;
  } cases[] = {{0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {99, "abcXY"}, {-5, "XYabc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(BString("abc").Insert("XY", c.position), c.expected);
    EXPECT_EQ(BString("abc").Insert(BString("XY"), c.position), c.expected);
    // The count comes before the position, and only "XY" of "XYZ" goes in.
    EXPECT_EQ(BString("abc").Insert("XYZ", 2, c.position), c.expected);
  }
  EXPECT_EQ(BString("abc").Insert('-', 2, 1), "a--bc");
  EXPECT_EQ(BString("abc").Insert('-', -2, 1), "abc");
  EXPECT_EQ(BString("abc").Insert(static_cast<const char*>(nullptr), 1), "abc");
  BString own("abc");
  // The inserted bytes are the string's own: "a" + "abc" + "bc" gives "aabcbc". Shifting the tail
  // before saving them would insert altered text.
  own.Insert(own.String(), 1);
  EXPECT_EQ(own, "aabcbc");
  EXPECT_EQ(BString("a") += 'b', "ab");
  EXPECT_EQ(BString("a") += "bc", "abc");
  EXPECT_EQ(BString("a").Append(static_cast<const char*>(nullptr)), "a");
}

TEST(String, TruncateAndRemoveClamp) {
  // Truncate never lengthens: 99 leaves all six bytes, and a negative length empties the string.
  const struct {
    int32 newLength;
    const char* expected;
  } truncations[] = {{3, "abc"}, {0, ""}, {6, "abcdef"}, {99, "abcdef"}, {-1, ""}};
  for (const auto& c : truncations)
    EXPECT_EQ(BString("abcdef").Truncate(c.newLength), c.expected);

  // A negative start becomes 0 and the length stays whole, so -2 with 3 removes "abc". A range
  // that runs past the end is cut there, and a negative length removes nothing.
  const struct {
    int32 from;
    int32 length;
    const char* expected;
  } removals[] = {{1, 2, "adef"}, {4, 10, "abcd"},   {6, 1, "abcdef"}, {9, 1, "abcdef"},
                  {-2, 3, "def"}, {2, -1, "abcdef"}, {0, 6, ""}};
  for (const auto& c : removals) {
    SCOPED_TRACE(testing::Message() << c.from << ", " << c.length);
    EXPECT_EQ(BString("abcdef").Remove(c.from, c.length), c.expected);
    BString source("abcdef"), into("old");
    source.MoveInto(into, c.from, c.length);
    EXPECT_EQ(source, c.expected);
    // MoveInto must take exactly what it removes, so both parts add up to the six original bytes.
    // Leftovers of "old" in the target would break the sum.
    EXPECT_EQ(contents(into).size() + std::strlen(c.expected), 6u);
  }
  BString source("abcdef"), into;
  source.MoveInto(into, 1, 3);
  EXPECT_EQ(into, "bcd");
  EXPECT_EQ(source, "aef");
}

TEST(String, RemovingPatterns) {
  EXPECT_EQ(BString("a-b-c").RemoveFirst("-"), "ab-c");
  EXPECT_EQ(BString("a-b-c").RemoveLast("-"), "a-bc");
  EXPECT_EQ(BString("a--b--c").RemoveAll("--"), "abc");
  EXPECT_EQ(BString("aaaa").RemoveAll("aa"), "");
  // Matches are taken from the left without overlap: the first two bytes go and the single "a"
  // left is no match.
  EXPECT_EQ(BString("aaa").RemoveAll("aa"), "a");
  // Searching for an empty text succeeds at any valid offset, so removal has to treat it as no
  // match or it would never finish.
  EXPECT_EQ(BString("abc").RemoveAll(""), "abc");
  EXPECT_EQ(BString("abc").RemoveFirst(nullptr), "abc");
  // The argument is a set of single bytes, not a pattern: '1', '2' and '3' go wherever they stand.
  EXPECT_EQ(BString("a1b2c3").RemoveSet("123"), "abc");
  EXPECT_EQ(BString("abc").RemoveSet(nullptr), "abc");
  EXPECT_EQ(bytes("a\0b", 3).RemoveSet("b"), bytes("a\0", 2));
}

TEST(String, Replacing) {
  // For "aaa" with "aa" to "b", the first match starts at 0 and gives "ba", the last starts at 1
  // and gives "ab". In "xx" with "x" to "xx", inserted text is not searched again, so replacing
  // all ends at "xxxx".
  const struct {
    const char* text;
    const char* what;
    const char* with;
    const char* first;
    const char* last;
    const char* all;
  } cases[] = {
      {"a.b.c", ".", "::", "a::b.c", "a.b::c", "a::b::c"},
      {"aaa", "aa", "b", "ba", "ab", "ba"},
      {"abc", "x", "y", "abc", "abc", "abc"},
      {"abab", "ab", "", "ab", "ab", ""},
      {"abc", "", "y", "abc", "abc", "abc"},
      {"xx", "x", "xx", "xxx", "xxx", "xxxx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BString(c.text).ReplaceFirst(c.what, c.with), c.first);
    EXPECT_EQ(BString(c.text).ReplaceLast(c.what, c.with), c.last);
    EXPECT_EQ(BString(c.text).ReplaceAll(c.what, c.with), c.all);
  }
  // The last argument is the offset where the search starts: the dots are at 1, 3 and 5, so
  // starting at 2 spares the first.
  EXPECT_EQ(BString("a.b.c.d").ReplaceAll(".", "-", 2), "a.b-c-d");
  EXPECT_EQ(BString("a.b").ReplaceAll(".", "-", 99), "a.b");
  EXPECT_EQ(BString("a.b").ReplaceAll(".", nullptr), "ab");
  EXPECT_EQ(BString("a.b").ReplaceAll(nullptr, "-"), "a.b");
  EXPECT_EQ(BString("banana").ReplaceFirst('a', 'o'), "bonana");
  EXPECT_EQ(BString("banana").ReplaceLast('a', 'o'), "banano");
  EXPECT_EQ(BString("banana").ReplaceAll('a', 'o'), "bonono");
  // The start is inclusive, so the 'a' at 3 is replaced and the one at 1 stays. A negative start
  // means the beginning.
  EXPECT_EQ(BString("banana").ReplaceAll('a', 'o', 3), "banono");
  EXPECT_EQ(BString("banana").ReplaceAll('a', 'o', -3), "bonono");
  EXPECT_EQ(BString("a,b;c").ReplaceSet(",;", ' '), "a b c");
  BString own("abab");
  // The pattern lies in the buffer being rewritten, so it must be copied before the first
  // replacement changes it.
  own.ReplaceAll(own.String() + 2, "x");  // the pattern is our own "ab"
  EXPECT_EQ(own, "xx");
}

TEST(String, Case) {
  // Only ASCII letters change; the two bytes of the UTF-8 letter pass through untouched.
  // Capitalize raises the first byte alone and lowers the rest, so 'B' after that letter becomes
  // 'b'. For CapitalizeEachWord a letter after any non-letter starts a word, digits included,
  // hence "A2B2C2". The literals are split because 'B' would otherwise be read as part of the hex
  // escape.
  const struct {
    const char* text;
    const char* lower;
    const char* upper;
    const char* capitalized;
    const char* eachWord;
  } cases[] = {
      {"hELLO wORLD", "hello world", "HELLO WORLD", "Hello world", "Hello World"},
      {"a3456 A2B2C2", "a3456 a2b2c2", "A3456 A2B2C2", "A3456 a2b2c2", "A3456 A2B2C2"},
      {"x-ray_vision", "x-ray_vision", "X-RAY_VISION", "X-ray_vision", "X-Ray_Vision"},
      {"\xc3\x84"
       "Bc",
       "\xc3\x84"
       "bc",
       "\xc3\x84"
       "BC",
       "\xc3\x84"
       "bc",
       "\xc3\x84"
       "Bc"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BString(c.text).ToLower(), c.lower);
    EXPECT_EQ(BString(c.text).ToUpper(), c.upper);
    EXPECT_EQ(BString(c.text).Capitalize(), c.capitalized);
    EXPECT_EQ(BString(c.text).CapitalizeEachWord(), c.eachWord);
  }
}

TEST(String, EscapeAndDeescape) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a\"b", "a\\\"b"}, {"plain", "plain"}, {"\\", "\\\\"}, {"\"\"", "\\\"\\\""}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BString s(c.text);
    // The escape character is itself in the set. Otherwise a backslash in the text would look like
    // an escape and be lost on the way back.
    EXPECT_EQ(s.CharacterEscape("\"\\", '\\'), c.escaped);
    EXPECT_EQ(s.CharacterDeescape('\\'), c.text);  // round trip
  }
  // An escape character with nothing after it is dropped.
  EXPECT_EQ(BString("ab\\").CharacterDeescape('\\'), "ab");
  EXPECT_EQ(BString("abc").CharacterEscape(nullptr, '\\'), "abc");
}

TEST(String, ByteAccessOutOfRange) {
  const BString s("ab");
  // Index 2 equals the length and gives 0 like the others; out-of-range reads return a NUL byte
  // rather than reaching outside the buffer.
  for (int32 index : {-1, 2, 3, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(s[index], 0) << index;
    EXPECT_EQ(s.ByteAt(index), 0) << index;
  }
  EXPECT_EQ(s[1], 'b');
}

TEST(String, LockBufferForWriters) {
  BString s("abc");
  char* buffer = s.LockBuffer(10);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  // Nine characters and the terminator fill exactly the ten bytes asked for.
  std::strcpy(buffer, "written!!");
  // Without an argument the new length is found from the terminator, so the writer must have put
  // one there.
  s.UnlockBuffer();
  EXPECT_EQ(s, "written!!");
  EXPECT_EQ(s.Length(), 9);

  buffer = s.LockBuffer(4);  // smaller than the contents: nothing is lost
  buffer[0] = 'W';
  // A given length sets the end directly, here cutting nine bytes to five.
  s.UnlockBuffer(5);
  EXPECT_EQ(s, "Writt");
  s.LockBuffer(0);
  s.UnlockBuffer(99);  // clamped to what is there
  EXPECT_EQ(s, "Writt");
  std::memcpy(s.LockBuffer(6), "a\0cdef", 6);
  // The data has a NUL at 1, so the length must be passed; looking for the terminator would keep
  // only "a".
  s.UnlockBuffer(6);
  EXPECT_EQ(s.Length(), 6);
}

TEST(String, StreamingNumbers) {
  const struct {
    // Floating-point values get two decimals and bools become words. INT64_MIN and 7LL can have
    // different C++ types of the same width, so both need a matching overload. A null text adds
    // nothing.
    BString made;
    const char* expected;
  } cases[] = {
      {BString() << 12.5f, "12.50"},
      {BString() << 1.0f, "1.00"},
      {BString() << 1000.0f, "1000.00"},
      {BString() << -3.14159, "-3.14"},
      {BString() << 0.0, "0.00"},
      {BString() << 1e20, "100000000000000000000.00"},
      {BString() << int32(-42), "-42"},
      {BString() << INT32_MIN, "-2147483648"},
      {BString() << UINT32_MAX, "4294967295"},
      {BString() << INT64_MIN, "-9223372036854775808"},
      {BString() << UINT64_MAX, "18446744073709551615"},
      {BString() << 7LL, "7"},
      {BString() << 7ULL, "7"},
      {BString() << true << ' ' << false, "true false"},
      {BString("Frame rates: ") << 12.5f << " fps", "Frame rates: 12.50 fps"},
      {BString("x") << BString("y") << static_cast<const char*>(nullptr), "xy"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.made, c.expected);
  BString huge;
  // Far longer than ordinary numbers, so a small fixed formatting buffer would cut it.
  huge << 1e300;
  EXPECT_EQ(huge.Length(), 304);  // 301 digits, the point and two decimals
}

}  // namespace
