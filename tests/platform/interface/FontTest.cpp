// Text measuring and UTF-8 decoding.
#include "interface/Font.h"
#include "interface/private/FontEngine.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(Utf8, DecodesCharactersAndReplacesBrokenBytesOneByOne) {
  // Broken input costs one replacement, 0xfffd, for each byte that cannot be used. In e2 28 a1 the
  // lead byte e2 finds no continuation, so it alone is replaced; 28 is then read afresh as '(' and
  // the stray a1 gives a second 0xfffd.
  struct Case {
    std::string text;
    std::vector<uint32> codes;
  } cases[] = {
      {"ab", {'a', 'b'}},
      {"\xc3\xa9", {0xe9}},
      {"\xe2\x80\xa6x", {0x2026, 'x'}},
      {"\xf0\x9f\x98\x80", {0x1f600}},
      {"\xc3", {0xfffd}},                       // cut short
      {"\xe2\x28\xa1", {0xfffd, '(', 0xfffd}},  // a bad continuation
      {"\xff"
       "a",
       {0xfffd, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32> got;
    // NextCodePoint moves i forward itself, so this loop ends only if a call consumes at least one
    // byte even when the input is broken.
    int32 i = 0;
    int32 n = static_cast<int32>(c.text.size());
    while (i < n)
      got.push_back(FontEngine::NextCodePoint(c.text.data(), n, &i));
    EXPECT_EQ(got, c.codes) << c.text;
  }
}

TEST(Font, WidthsGrowWithTextAndSizeAndHeightsAreSensible) {
  BFont font(be_plain_font);
  float one = font.StringWidth("Randomize");
  EXPECT_GT(one, 20);
  EXPECT_GT(font.StringWidth("Randomize Randomize"), 2 * one);
  // The second argument limits how many bytes are measured: the first four of "Randomize" are
  // "Rand".
  EXPECT_EQ(font.StringWidth("Randomize", 4), font.StringWidth("Rand"));
  EXPECT_EQ(font.StringWidth(""), 0);
  EXPECT_EQ(font.StringWidth(nullptr), 0);
  BFont big(font);
  big.SetSize(font.Size() * 2);
  // The bound is below 2 because widths need not double exactly with the size.
  EXPECT_GT(big.StringWidth("Randomize"), 1.7F * one);
  font_height h;
  font.GetHeight(&h);
  EXPECT_GT(h.ascent, font.Size() * 0.6F);
  EXPECT_GT(h.descent, 0);
  EXPECT_LT(h.ascent + h.descent, font.Size() * 2);
  EXPECT_GT(be_bold_font->StringWidth("Randomize"), one);
  // A fixed font gives every character the same advance.
  EXPECT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
}

TEST(Font, UnknownFamiliesAreRefusedAndLeaveTheFontAlone) {
  BFont font(be_plain_font);
  font_family family;
  font_style style;
  font.GetFamilyAndStyle(&family, &style);
  // A refused name must change nothing, so the family read before the call is compared with the
  // one read after it.
  EXPECT_EQ(font.SetFamilyAndStyle("No Such Family Anywhere", "Book"), B_NAME_NOT_FOUND);
  font_family after;
  font.GetFamilyAndStyle(&after, nullptr);
  EXPECT_STREQ(after, family);
  EXPECT_EQ(font.SetFamilyAndFace(family, B_BOLD_FACE), B_OK);
  // The mask leaves other face bits out of the comparison.
  EXPECT_EQ(font.Face() & B_BOLD_FACE, B_BOLD_FACE);
}

TEST(Font, TruncatedTextFitsAndShowsWhereItWasCut) {
  BFont font(be_plain_font);
  const char* text = "Can not allocate memory for bitmap";
  float full = font.StringWidth(text);
  struct Case {
    uint32 mode;
    bool keepsStart;
    bool keepsEnd;
  } cases[] = {{B_TRUNCATE_END, true, false},
               {B_TRUNCATE_BEGINNING, false, true},
               {B_TRUNCATE_MIDDLE, true, true}};
  for (const Case& c : cases) {
    // Half and a quarter of the full width force a cut; five more than the full width must return
    // the text untouched.
    for (float width : {full / 2, full / 4, full + 5}) {
      BString s(text);
      font.TruncateString(&s, c.mode, width);
      EXPECT_LE(font.StringWidth(s.String()), width);
      std::string out = s.String();
      if (width >= full) {
        EXPECT_EQ(out, text);
        continue;
      }
      // These bytes are the UTF-8 form of U+2026, the ellipsis that marks the cut.
      EXPECT_NE(out.find("\xe2\x80\xa6"), std::string::npos) << out;
      if (c.keepsStart) {
        EXPECT_EQ(out[0], 'C') << out;
      }
      if (c.keepsEnd) {
        EXPECT_EQ(out.back(), 'p') << out;
      }
    }
  }
  BString tiny(text);
  // At a width of 1 the result need only fit; no ellipsis or kept end is asked for.
  font.TruncateString(&tiny, B_TRUNCATE_END, 1);
  EXPECT_LE(font.StringWidth(tiny.String()), 1);
}

}  // namespace
