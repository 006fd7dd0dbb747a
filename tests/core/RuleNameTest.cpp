/*
 * Checks how RuleName::Clean makes a name fit for one line: tabs and line breaks turn into blanks,
 * and at most 63 bytes are kept without splitting a UTF-8 character. A table of inputs drives one
 * loop, and null and an explicit length follow it.
 */
#include "core/RuleName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

TEST(RuleName, LineBreakersBecomeBlanksAndTheCutKeepsWholeCharacters) {
  const std::string e_acute = "\xC3\xA9";   // 2 bytes
  const std::string euro = "\xE2\x82\xAC";  // 3 bytes
  // With 62 letters before a 2-byte character, byte 63 would be half of it, so the whole character
  // goes and 62 bytes remain.
  const Case cases[] = {
      {"plain", "glider gun", "glider gun"},
      {"separators", "a\tb\nc\rd", "a b c d"},
      {"blanks at the ends stay", "  x  ", "  x  "},
      {"63 bytes stay whole", std::string(63, 'n'), std::string(63, 'n')},
      {"64 ASCII bytes", std::string(64, 'n'), std::string(63, 'n')},
      {"a 2-byte character across the cut", std::string(62, 'n') + e_acute + "z",
       std::string(62, 'n')},
      {"a 2-byte character ending at the cut", std::string(61, 'n') + e_acute + "z",
       std::string(61, 'n') + e_acute},
      {"a 3-byte character across the cut", std::string(61, 'n') + euro, std::string(61, 'n')},
      {"not UTF-8 at all", std::string(70, '\xE9'), std::string(63, '\xE9')},
  };
  for (const Case& c : cases) {
    const BString clean = RuleName::Clean(c.in.c_str());
    EXPECT_EQ(std::string(clean.String(), clean.Length()), c.out) << c.what;
  }
  EXPECT_STREQ(RuleName::Clean(nullptr).String(), "");
  // Length 4 takes in the tab but not "def".
  EXPECT_STREQ(RuleName::Clean("abc\tdef", 4).String(), "abc ");
}

}  // namespace
