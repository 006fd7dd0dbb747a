/*
 * Checks how rule list lines are read and written. WriteRule appends a name, a tab and the
 * notation as one line; ReadRule finds the next line with a tab from a position the caller keeps,
 * and moves that position behind it. Repeated calls therefore walk a document until one returns
 * false. Names and rule texts are held to 63 bytes, with optional flags telling the caller what
 * was lost.
 */
#include "core/RuleListLines.h"

#include "core/RuleName.h"

#include "core/StringBytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Being in the unnamed namespace, this type can share a test program with another Entry without a
// clash.
struct Entry {
  std::string name;
  uint32 rule;
  bool operator==(const Entry& o) const { return name == o.name && rule == o.rule; }
};

// GoogleTest uses this to print entries when two lists differ; the rule is shown in hex like the
// values in the tables.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << '{' << '"' << e.name << "\", 0x" << std::hex << e.rule << std::dec << '}';
}

// The loop ends only if ReadRule advances the position with each entry it returns. Leftover start
// values, "stale" or 0xDEADBEEF, in a result mean that an output was not set.
std::vector<Entry> ReadAll(const BString& text) {
  std::vector<Entry> entries;
  int32 position = 0;
  uint32 rule = 0xDEADBEEF;
  BString name("stale");
  while (ReadRule(text, &position, &rule, &name))
    entries.push_back({Std(name), rule});
  EXPECT_EQ(position, text.Length());
  return entries;
}

TEST(RuleListLines, ReadRuleFindsEntryLines) {
  const std::string name70(70, 'n');
  // The header line has no tab and so needs no special treatment to be passed over. A later tab
  // belongs to the rule text, where it merely separates groups: "A2\tA3" gives bits 18 and 21,
  // 0x00240000. A character of two bytes that would straddle byte 63 is dropped whole, leaving 62
  // bytes.
  const struct {
    const char* what;
    std::string text;
    std::vector<Entry> entries;
  } cases[] = {
      {"document",
       "%Combrix vers.1.0\nfoo\ta3456 A2B2C2\nbar\t \n",
       {{"foo", 0x001C1920}, {"bar", 0}}},
      {"header only", "%Combrix vers.1.0\n", {}},
      {"empty", "", {}},
      {"last line without line feed", "x\tA2\ny\tA3", {{"x", 0x00040000}, {"y", 0x00200000}}},
      {"two tabs", "n\tA2\tA3\n", {{"n", 0x00240000}}},
      {"empty name", "\tb2\n", {{"", 0x00000008}}},
      {"long name", name70 + "\tA2\n", {{name70.substr(0, 63), 0x00040000}}},
      {"long rule text", "n\t" + std::string(62, ' ') + "A2\n", {{"n", 0}}},
      {"rule text of 63 bytes", "n\t" + std::string(61, ' ') + "A2\n", {{"n", 0x00040000}}},
      {"lines without tab", "\n\nabc\nn\tA2\n\nfoo\nm\tb2\nend", {{"n", 0x40000}, {"m", 8}}},
      {"carriage return", "n\tA2\r\n", {{"n", 0x00040000}}},
      {"carriage returns only", "%Combrix vers.1.0\ra\tA2\rb\tb2 \r", {{"a", 0x40000}, {"b", 8}}},
      {"mixed line ends",
       "a\tA2\r\nb\tA3\rc\tA4\n\r\nd\t \r",
       {{"a", 0x40000}, {"b", 0x200000}, {"c", 0x1000000}, {"d", 0}}},
      {"a carriage return ends the name's line", "junk\rx\tA2\n", {{"x", 0x40000}}},
      {"a carriage return ends the rule text", "x\tA2\rA3\n", {{"x", 0x40000}}},
      {"community rule", "foo\tB2/S34H\n", {{"foo", 0x001C07E0}}},
      {"community rule among blanks", "foo\t b2s34h \n", {{"foo", 0x001C07E0}}},
      {"community MAP", "m\tMAPAAAAAAAAAAAAAAAAAAAAAA\n", {{"m", 0}}},
      {"no community rule: the lenient reader", "foo\tB2/S34\n", {{"foo", 0x00080000}}},
      {"long name cut before a character",
       std::string(62, 'n') + "\xC3\xA9\tA2\n",
       {{std::string(62, 'n'), 0x40000}}},
      {"blank name", "  \t  \n", {{"  ", 0}}},
      {"tab only", "\t\n", {{"", 0}}},
      {"no line feed at all", "a\tA2", {{"a", 0x40000}}},
      // A document holding NUL is no rule list; a name ends there.
      {"nul byte in name", std::string("a\0b\tA2\n", 7), {{"a", 0x40000}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadAll(Bytes(c.text)), c.entries) << c.what;
}

TEST(RuleListLines, ReadRulePositions) {
  const BString text = Bytes("abc\tA2\nxyz\n");
  // Starting at 7, only "xyz" without a tab remains, so nothing is found and the position goes to
  // 11, the length of the text.
  const struct {
    const char* what;
    int32 start;
    bool found;
    int32 end;
    const char* name;
  } cases[] = {
      // The name begins after the line feed before the tab, not at the position.
      {"inside the name", 1, true, 7, "abc"},     {"at the tab", 3, true, 7, "abc"},
      {"after the entry", 7, false, 11, nullptr}, {"at the end", 11, false, 11, nullptr},
      {"beyond the end", 40, false, 40, nullptr}, {"before the start", -5, true, 7, "abc"},
  };
  for (const auto& c : cases) {
    int32 position = c.start;
    uint32 rule = 0;
    BString name("old");
    EXPECT_EQ(ReadRule(text, &position, &rule, &name), c.found) << c.what;
    EXPECT_EQ(position, c.end) << c.what;
    if (c.found) {
      EXPECT_EQ(Std(name), c.name) << c.what;
      EXPECT_EQ(rule, 0x00040000u) << c.what;
    } else {
      // A failed call must not disturb the name the caller already holds.
      EXPECT_EQ(Std(name), "old") << c.what;
    }
  }
  int32 position = 0;
  uint32 rule;
  BString name;
  // Each required output is left out in turn, and the call then reports no entry.
  EXPECT_FALSE(ReadRule(text, nullptr, &rule, &name));
  EXPECT_FALSE(ReadRule(text, &position, nullptr, &name));
  EXPECT_FALSE(ReadRule(text, &position, &rule, nullptr));
}

TEST(RuleListLines, ReadRuleMovesPastEachKindOfLineEnd) {
  const BString text = Bytes("a\tA2\r\nb\tA3\rc\tA4\nd\tA5");
  int32 position = 0;
  uint32 rule = 0;
  BString name;
  // CR LF counts as one line end: the first position is 6, not 5, so no empty line is left between
  // the entries.
  for (int32 end : {6, 11, 16, 20}) {
    ASSERT_TRUE(ReadRule(text, &position, &rule, &name));
    EXPECT_EQ(position, end) << Std(name);
  }
  EXPECT_FALSE(ReadRule(text, &position, &rule, &name));
}

TEST(RuleListLines, ReadRuleSaysWhatItCut) {
  const struct {
    std::string line;
    bool nameCut;
    bool ruleTextCut;
  } cases[] = {
      {std::string(63, 'n') + "\tA2\n", false, false},
      {std::string(64, 'n') + "\tA2\n", true, false},
      {"n\t" + std::string(61, ' ') + "A2\n", false, false},
      {"n\t" + std::string(62, ' ') + "A2\n", false, true},
      {std::string(70, 'n') + "\t" + std::string(70, ' ') + "\r\n", true, true},
  };
  for (const auto& c : cases) {
    int32 position = 0;
    uint32 rule = 0;
    BString name;
    // Starting from the wrong value proves that ReadRule writes false as well as true.
    bool nameCut = !c.nameCut;
    bool ruleTextCut = !c.ruleTextCut;
    ASSERT_TRUE(ReadRule(Bytes(c.line), &position, &rule, &name, &nameCut, &ruleTextCut));
    EXPECT_EQ(nameCut, c.nameCut) << c.line.size();
    EXPECT_EQ(ruleTextCut, c.ruleTextCut) << c.line.size();
  }
}

TEST(RuleListLines, WriteRuleAppendsOneLine) {
  BString text("%Combrix vers.1.0\n");
  WriteRule(&text, 0, "none");
  EXPECT_EQ(Std(text), "%Combrix vers.1.0\nnone\t \n");
  // The header takes 18 bytes and "none", tab, space and line feed take 7.
  EXPECT_EQ(text.Length(), 25);
  WriteRule(&text, 0x001C1920, "");
  WriteRule(&text, 0x00010000, nullptr);
  EXPECT_EQ(Std(text), "%Combrix vers.1.0\nnone\t \n\ta3456 A2B2C2\n\t A0\n");
  WriteRule(nullptr, 0, "x");  // must simply return
}

// Names as a list holds them (no tab, line end or NUL) survive up to 63
// bytes, cut where a character begins, and rule words as far as the
// notation carries them.
TEST(RuleListLines, WrittenLinesReadBack) {
  std::mt19937 random(7);
  BString text("%Combrix vers.1.0\n");
  std::vector<Entry> expected;
  for (int i = 0; i < 500; i++) {
    // Up to 70 bytes, so the cut at 63 is exercised as well as the empty name.
    std::string name(random() % 71, ' ');
    for (char& ch : name) {
      do
        ch = static_cast<char>(random() % 256);
      while (ch == '\t' || ch == '\n' || ch == '\r' || ch == '\0');
    }
    const uint32 rule = random();
    WriteRule(&text, rule, name.c_str());
    // The expected entry is what survives a round trip, not what went in: the name after Clean and
    // the rule without its six spare bits.
    expected.push_back({Std(RuleName::Clean(name.c_str())), rule & 0x1FFF1FFF});
  }
  // Reading all 500 lines in one pass also shows that no name or rule text spills into the next
  // line.
  EXPECT_EQ(ReadAll(text), expected);
}

}  // namespace
