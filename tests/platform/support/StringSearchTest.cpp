// Searching, comparing and copying parts of a BString: the operations that
// readers of documents rely on, with every boundary of their offsets.
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Counted Append keeps NUL bytes inside the data, which a plain C string argument would end at.
// `length` must fit an int32.
BString bytes(const char* data, size_t length) {
  BString s;
  s.Append(data, static_cast<int32>(length));
  return s;
}

// Reduces a comparison result to -1, 0 or 1, because only its sign is promised: 5 gives 1 - 0 = 1
// and -5 gives 0 - 1 = -1.
int sign(int value) { return (value > 0) - (value < 0); }

// "a\nb\nc": line feeds at 1 and 3.
TEST(StringSearch, CharacterOffsets) {
  const BString s("a\nb\nc");
  // The offset is an inclusive start for FindFirst and an exclusive end for FindLast. With line
  // feeds at 1 and 3, FindFirst from 3 gives 3, while FindLast before 3 gives 1. An offset beyond
  // the end fails going forward but is clamped going backward, and a negative one fails both ways.
  const struct {
    bool last;
    int32 offset;
    int32 expected;
  } cases[] = {
      {false, 0, 1},         {false, 1, 1},        {false, 2, 3},
      {false, 3, 3},         {false, 4, B_ERROR},  {false, 5, B_ERROR},
      {false, 100, B_ERROR}, {false, -1, B_ERROR}, {false, INT32_MIN, B_ERROR},
      {true, 5, 3},          {true, 4, 3},         {true, 3, 1},
      {true, 2, 1},          {true, 1, B_ERROR},   {true, 0, B_ERROR},
      {true, 100, 3},        {true, INT32_MAX, 3}, {true, -1, B_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.last ? "FindLast" : "FindFirst") << " offset " << c.offset);
    EXPECT_EQ(c.last ? s.FindLast('\n', c.offset) : s.FindFirst('\n', c.offset), c.expected);
  }
  EXPECT_EQ(s.FindFirst('\n'), 1);
  EXPECT_EQ(s.FindLast('\n'), 3);
  EXPECT_EQ(s.FindFirst('x'), B_ERROR);
  EXPECT_EQ(s.FindLast('a'), 0);
  EXPECT_EQ(s.FindLast('c'), 4);
  EXPECT_EQ(s.FindLast('c', 4), B_ERROR);  // strictly before the offset
  EXPECT_EQ(BString().FindFirst('a'), B_ERROR);
  EXPECT_EQ(BString().FindLast('a'), B_ERROR);
}

TEST(StringSearch, StringOffsets) {
  const BString s("abcabc");
  // Going backward, the whole match must end at or before the offset. "abc" before 5 gives 0,
  // because the match at 3 would end at 6; before 6 it gives 3. An empty needle is found at the
  // offset itself, the end of the text included, so 6 succeeds and 7 fails.
  const struct {
    bool last;
    const char* needle;
    int32 offset;
    int32 expected;
  } cases[] = {
      {false, "abc", 0, 0},
      {false, "abc", 1, 3},
      {false, "abc", 3, 3},
      {false, "abc", 4, B_ERROR},
      {false, "c", 5, 5},
      {false, "", 0, 0},
      {false, "", 6, 6},
      {false, "", 7, B_ERROR},
      {false, "abcabcd", 0, B_ERROR},
      {false, "abc", -2, B_ERROR},
      {true, "abc", 6, 3},
      {true, "abc", 5, 0},
      {true, "abc", 3, 0},
      {true, "abc", 2, B_ERROR},
      {true, "bc", 3, 1},
      {true, "bc", 100, 4},
      {true, "", 4, 4},
      {true, "abc", -1, B_ERROR},
      {false, nullptr, 0, B_ERROR},
      {true, nullptr, 6, B_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.last ? "FindLast " : "FindFirst ")
                                    << (c.needle ? c.needle : "(null)") << " offset " << c.offset);
    EXPECT_EQ(c.last ? s.FindLast(c.needle, c.offset) : s.FindFirst(c.needle, c.offset),
              c.expected);
    // A null needle is skipped here because BString(nullptr) is an empty string, which would be
    // found at the offset instead of giving B_ERROR.
    if (c.needle != nullptr) {
      const BString needle(c.needle);
      EXPECT_EQ(c.last ? s.FindLast(needle, c.offset) : s.FindFirst(needle, c.offset), c.expected);
    }
  }
  EXPECT_EQ(s.FindFirst("ca"), 2);
  EXPECT_EQ(s.FindLast("ab"), 3);
  EXPECT_EQ(s.IFindFirst("BCA"), 1);
  EXPECT_EQ(s.IFindFirst("ABC", 1), 3);
  EXPECT_EQ(s.IFindLast("ABC"), 3);
  EXPECT_EQ(s.IFindFirst("x"), B_ERROR);
  EXPECT_EQ(s.IFindFirst(nullptr), B_ERROR);
}

TEST(StringSearch, EmbeddedNulBytesAreSearchedToo) {
  // The length 6 takes in the second written NUL but not the terminator the literal adds, so the
  // hit at 5 is part of the text.
  const BString s = bytes("ab\0cd\0", 6);
  ASSERT_EQ(s.Length(), 6);
  EXPECT_EQ(s.FindFirst('\0'), 2);
  EXPECT_EQ(s.FindFirst('\0', 3), 5);
  EXPECT_EQ(s.FindLast('\0'), 5);
  EXPECT_EQ(s.FindLast('\0', 5), 2);
  EXPECT_EQ(s.FindFirst("cd"), 3);
  EXPECT_EQ(s.FindFirst(bytes("\0c", 2)), 2);
  EXPECT_EQ(s.FindLast(bytes("d\0", 2)), 4);
}

// Against a naive search over random texts of a small alphabet.
TEST(StringSearch, AgreesWithANaiveSearch) {
  // The fixed seed makes a failing round repeat with the same texts on each run.
  std::mt19937 random(7);
  // Four symbols make matches and near misses frequent, and the NUL among them exposes a search
  // that stops at a terminator.
  const char alphabet[] = {'a', 'b', '\n', '\0'};
  auto text = [&](size_t length) {
    std::string t;
    for (size_t i = 0; i < length; i++)
      t.push_back(alphabet[random() % 4]);
    return t;
  };
  for (int round = 0; round < 400; round++) {
    const std::string hay = text(random() % 12);
    const std::string needle = text(random() % 3);
    const BString s = bytes(hay.data(), hay.size());
    const BString n = bytes(needle.data(), needle.size());
    // Offsets run from -2 to 13 while texts have at most 11 bytes, so both out-of-range sides
    // occur.
    const int32 offset = static_cast<int32>(random() % 16) - 2;
    int32 first = B_ERROR, last = B_ERROR;
    // A negative offset skips the loop and leaves both answers at B_ERROR. For an empty needle `i`
    // also reaches hay.size(), the match at the very end.
    for (int32 i = 0; offset >= 0 && i + needle.size() <= hay.size(); i++) {
      if (hay.compare(i, needle.size(), needle) != 0) continue;
      // `first` keeps the earliest start at or after the offset, while `last` is overwritten by
      // later matches that still end by it. For "abab", needle "ab" and offset 3, the match at 2
      // starts too early for `first` and ends at 4, too late for `last`, so the results are
      // B_ERROR and 0.
      if (first == B_ERROR && i >= offset) first = i;
      if (i + static_cast<int32>(needle.size()) <= offset) last = i;
    }
    SCOPED_TRACE(testing::Message() << "round " << round << " offset " << offset);
    EXPECT_EQ(s.FindFirst(n, offset), first);
    EXPECT_EQ(s.FindLast(n, offset), last);
    // A one-byte needle must give the same answers through the character overloads.
    if (needle.size() == 1) {
      EXPECT_EQ(s.FindFirst(needle[0], offset), first);
      EXPECT_EQ(s.FindLast(needle[0], offset), last);
    }
  }
}

TEST(StringSearch, CountedCompareIsLikeStrncmp) {
  // Only the first `length` bytes count: "%Combri and more" equals the pattern over 7 bytes and
  // would differ at the eighth. "%Combr" has 6 bytes, so its end is compared with 'i' and sorts
  // lower. Zero and negative lengths compare nothing and give 0.
  const struct {
    const char* text;
    const char* other;
    int32 length;
    int expected;
  } cases[] = {
      {"%Combrix vers.1.0", "%Combrix vers.1.0", 7, 0},
      {"%Combri and more", "%Combrix vers.1.0", 7, 0},
      {"%Combr", "%Combrix vers.1.0", 7, -1},  // a shorter text differs
      {"", "%Combrix vers.1.0", 7, -1},
      {"%combrix", "%Combrix vers.1.0", 7, 1},
      {"abc", "abd", 2, 0},
      {"abc", "abd", 3, -1},
      {"abd", "abc", 3, 1},
      {"abc", "abc", 100, 0},
      {"ab", "abc", 3, -1},
      {"abc", "ab", 3, 1},
      {"abc", "xyz", 0, 0},
      {"abc", "xyz", -1, 0},
      {"a\xff", "a\x01", 2, 1},  // bytes compare unsigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.text << "\" vs \"" << c.other << "\" n=" << c.length);
    const BString s(c.text);
    EXPECT_EQ(sign(s.Compare(c.other, c.length)), c.expected);
    EXPECT_EQ(sign(s.Compare(BString(c.other), c.length)), c.expected);
    // strncmp serves as the reference only for lengths it can take; -1 cast to size_t would become
    // a huge count.
    if (c.length >= 0) {
      EXPECT_EQ(sign(std::strncmp(c.text, c.other, static_cast<size_t>(c.length))), c.expected);
    }
  }
  // A null text compares like an empty one: below "abc", equal to an empty string.
  EXPECT_GT(BString("abc").Compare(nullptr, 3), 0);
  EXPECT_EQ(BString().Compare(nullptr, 3), 0);
  // The other text is read no further than `length`, so it need not be terminated.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ(BString("abcdef").Compare(unterminated, 3), 0);
}

TEST(StringSearch, WholeCompareAndOperators) {
  // When one text is a prefix of the other, the longer one is greater, and that holds for a NUL
  // too: "a\0b" is above "a". Bytes compare unsigned, so 0xE9 (233) sorts after 'z' (122).
  const struct {
    BString a;
    BString b;
    int expected;
  } cases[] = {
      {"abc", "abc", 0},
      {"abc", "abd", -1},
      {"b", "abc", 1},
      {"", "", 0},
      {"", "a", -1},
      {bytes("a\0b", 3), "a", 1},  // the bytes after a NUL count
      {bytes("a\0b", 3), bytes("a\0c", 3), -1},
      {"\xe9", "z", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.String() << " vs " << c.b.String());
    EXPECT_EQ(sign(c.a.Compare(c.b)), c.expected);
    // The free function and the six operators must agree with the member Compare on each row, so
    // that sorting and equality cannot contradict each other.
    EXPECT_EQ(sign(Compare(c.a, c.b)), c.expected);
    EXPECT_EQ(c.a == c.b, c.expected == 0);
    EXPECT_EQ(c.a != c.b, c.expected != 0);
    EXPECT_EQ(c.a < c.b, c.expected < 0);
    EXPECT_EQ(c.a <= c.b, c.expected <= 0);
    EXPECT_EQ(c.a > c.b, c.expected > 0);
    EXPECT_EQ(c.a >= c.b, c.expected >= 0);
  }
  EXPECT_TRUE(BString("abc") == "abc");
  EXPECT_TRUE("abc" == BString("abc"));
  EXPECT_TRUE("abb" < BString("abc"));
  EXPECT_FALSE(BString("abc") < "abc");
  EXPECT_TRUE(BString("abc") != "abd");
  EXPECT_TRUE("abd" != BString("abc"));
  EXPECT_TRUE(BString() == nullptr);
  EXPECT_EQ(BString("HeLLo").ICompare("hello"), 0);
  EXPECT_LT(BString("apple").ICompare("BANANA"), 0);
  // The texts differ only in their fourth byte, outside the 3 compared.
  EXPECT_EQ(BString("ABCx").ICompare("abcy", 3), 0);
  EXPECT_EQ(ICompare(BString("Rule"), BString("rULE")), 0);
}

TEST(StringSearch, CopyIntoClampsTheRange) {
  const BString s("hello world");
  // A negative start moves to 0 without shortening the length, so -3 with 4 gives "hell", not "h".
  // A start at or past the end, or a negative length, gives an empty result.
  const struct {
    int32 from;
    int32 length;
    const char* expected;
  } cases[] = {
      {0, 5, "hello"}, {6, 5, "world"}, {6, 100, "world"},
      {11, 3, ""},     {20, 3, ""},     {-3, 4, "hell"},
      {3, -1, ""},     {0, 0, ""},      {0, INT32_MAX, "hello world"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ", " << c.length);
    // Filled beforehand, so that an empty range must clear the target rather than leave it alone.
    BString into("old contents");
    EXPECT_EQ(&s.CopyInto(into, c.from, c.length), &into);
    EXPECT_EQ(into, c.expected);

    char buffer[16];
    // The filler shows where writing stopped. A caller that wants a C string has to add the
    // terminator after the bytes copied.
    std::memset(buffer, 'X', sizeof buffer);
    s.CopyInto(buffer, c.from, c.length);
    const size_t n = std::strlen(c.expected);
    EXPECT_EQ(std::string(buffer, n), c.expected);
    EXPECT_EQ(buffer[n], 'X');  // no terminator is written
  }
  BString self("abcdef");
  // Source and target are one object, so the range has to be taken before the old contents go.
  self.CopyInto(self, 2, 3);
  EXPECT_EQ(self, "cde");
  s.CopyInto(static_cast<char*>(nullptr), 0, 5);  // ignored
}

TEST(StringSearch, CountedAppendTakesExactlyThoseBytes) {
  const char data[] = {'c', 'd', '\0', 'e', 'f'};
  // Unlike a C string append, the count runs past the NUL: 5 bytes make 2 + 5 = 7. `data` has no
  // terminator, so the count must not exceed what is readable there. Zero and negative counts add
  // nothing.
  const struct {
    int32 length;
    int32 expectedLength;
  } cases[] = {{5, 7}, {2, 4}, {3, 5}, {0, 2}, {-1, 2}, {INT32_MIN, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    BString s("ab");
    s.Append(data, c.length);
    ASSERT_EQ(s.Length(), c.expectedLength);
    EXPECT_EQ(std::memcmp(s.String() + 2, data, static_cast<size_t>(c.expectedLength - 2)), 0);
    // The string keeps its own terminator just after the counted bytes, whatever the source held.
    EXPECT_EQ(s.String()[s.Length()], '\0');
  }
  BString s("ab");
  s.Append(static_cast<const char*>(nullptr), 4);
  EXPECT_EQ(s, "ab");
  s.Append(BString("xyz"), 2);
  EXPECT_EQ(s, "abxy");
  // A BString source knows its length, so a count of 10 is cut to the 3 bytes present.
  s.Append(BString("xyz"), 10);
  EXPECT_EQ(s, "abxyxyz");
  s.Append(BString("xyz"), -1);
  EXPECT_EQ(s, "abxyxyz");
}

}  // namespace
