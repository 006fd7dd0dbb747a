/*
 * Checks the rule notation, the line format of rule lists and the stream helpers that carry such
 * text. The conversions between word and notation come first, since the list tests rely on them:
 * WriteRule puts a name, a tab and the notation on a line, and ReadRule takes it apart again.
 * ReadRule works as a cursor, with the caller holding the position and calling until it returns
 * false. ReadString and WriteString run against a scripted stream that can hand out short pieces
 * or fail at a chosen call.
 */
#include "core/RuleIO.h"

#include "core/RuleName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Appends by length, not up to a NUL: the case with a NUL in the name needs the tab behind it to
// reach the reader.
BString Bytes(const std::string& s) {
  BString text;
  text.Append(s.data(), static_cast<int32>(s.size()));
  return text;
}

std::string Std(const BString& s) {
  return std::string(s.String(), static_cast<size_t>(s.Length()));
}

TEST(RuleIO, TablesHoldClassBits) {
  // Each class appears exactly once over aa, bb and cc, and BITS lists the
  // same bits in writing order.
  uint32 seen = 0;
  // Collects the entries in table order, a then b then c, each by rising neighbour count, which is
  // the order BITS must have.
  std::vector<uint32> order;
  for (const uint32* table : {aa, bb, cc})
    for (int n = 0; n < 7; n++)
      if (table[n] != 0) {
        // Must come before the bit is added to seen, or each entry would clash with itself.
        EXPECT_EQ(seen & table[n], 0u);
        EXPECT_EQ(__builtin_popcount(table[n]), 1);
        seen |= table[n];
        order.push_back(table[n]);
      }
  // Bits 0 to 12 with no gap: a has the counts 0 to 6, b and c have 2 to 4 each, which makes 7 + 3
  // + 3 = 13.
  EXPECT_EQ(seen, 0x1FFFu);
  ASSERT_EQ(order.size(), 13u);
  for (int i = 0; i < 13; i++)
    EXPECT_EQ(BITS[i], order[i]) << i;
}

TEST(RuleIO, Rule2StringKnownWords) {
  // Lower case is the low half of the word, upper case the high half. In 0x001C1920 the low half
  // 0x1920 has bits 5, 8, 11 and 12, giving a3456, and the high half 0x001C has bits 2, 3 and 4,
  // giving A2B2C2. The space between the halves is written even if both are empty, and the spare
  // bits 13 to 15 and 29 to 31 leave no trace.
  const struct {
    uint32 rule;
    const char* text;
  } cases[] = {
      {0x001C1920, "a3456 A2B2C2"},
      {0x00000000, " "},
      {0x00010000, " A0"},
      {0x00000008, "b2 "},
      {0x1FD818FF, "a012356b23c23 A456B234C234"},
      {0x1FFF1FFF, "a0123456b234c234 A0123456B234C234"},
      {0xE000E000, " "},
      {0xFFFFFFFF, "a0123456b234c234 A0123456B234C234"},
      {0x04900000, " C234"},
      {0x00000248, "b234 "},
      {0x01001000, "a6 A4"},
      {0x00801000, "a6 C3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Std(Rule2String(c.rule)), c.text) << std::hex << c.rule;
}

TEST(RuleIO, String2RuleReadsLeniently) {
  // A letter opens a group and the digits after it set bits until something ends the group. A
  // digit that names no class, such as the 7 in "A27", is passed over, and a new letter replaces
  // the one before it, so "aA2" gives only A2, bit 18. Nothing is reported as an error; text
  // without a usable pair yields 0.
  const struct {
    std::string text;
    uint32 rule;
  } cases[] = {
      {"a3456 A2B2C2", 0x001C1920},
      {"A2B2C2 a3456", 0x001C1920},
      {"", 0},
      {" ", 0},
      {"    ", 0},
      {"A2 a3", 0x00040020},
      {"a2A3", 0x00200004},
      {"aA2", 0x00040000},
      {"b2", 0x00000008},
      {"A27", 0x00040000},
      {"A7", 0},
      {"Ax3", 0},
      {"E2", 0},
      {"B0B1C5", 0},
      {"A2 3", 0x00040000},  // a digit after a separator counts for nothing
      {"A2\t3", 0x00040000},
      {"Ad2", 0},  // another hex letter ends the group
      {"A9 2", 0},
      {"AA2", 0x00040000},
      {"A0A0A0", 0x00010000},
      {"c234", 0x00000490},
      {"A2a2", 0x00040004},
      {"A2\xC3\xA9"
       "3",
       0x00040000},  // bytes from 0x80 up end the group
      {std::string("A2\0"
                   "3",
                   4),
       0x00040000},
      {"a0123456b234c234 A0123456B234C234", 0x1FFF1FFF},
      {"6A", 0},
      {"C\x80"
       "2",
       0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(String2Rule(Bytes(c.text)), c.rule) << '"' << c.text << '"';
}

TEST(RuleIO, NotationRoundTripsEveryWord) {
  // The fixed seed makes a failing word come back on the next run.
  std::mt19937 random(99);
  for (int i = 0; i < 20000; i++) {
    uint32 r = random();
    if (i % 4 == 1) r &= random();  // sparser words
    if (i % 4 == 2) r |= random();  // denser words
    const BString text = Rule2String(r);
    // The longest text has 16 characters for each half, as in a0123456b234c234, plus the space:
    // 33. That is well inside the 63 bytes ReadRule keeps of a rule text.
    ASSERT_LE(text.Length(), 33) << std::hex << r;
    // The mask drops the six spare bits, which the notation cannot carry.
    ASSERT_EQ(String2Rule(text), r & 0x1FFF1FFF) << std::hex << r << " \"" << Std(text) << '"';
  }
}

// A stream over a string that hands out at most `piece` bytes per read and
// fails from read number `failAt` on.
class ScriptedIO : public BDataIO {
 public:
  // The defaults give a stream without faults: SIZE_MAX puts no bound on a piece, and a negative
  // failAt turns the errors off.
  ScriptedIO(std::string data, size_t piece = SIZE_MAX, int failAt = -1, ssize_t error = B_IO_ERROR)
      : fData(std::move(data)), fPiece(piece), fFailAt(failAt), fError(error) {}

  ssize_t Read(void* buffer, size_t size) override {
    fReads++;
    fRequests.push_back(size);
    // fReads has already been raised, so failAt counts from 0: with failAt 2 two reads succeed and
    // the third returns the error.
    if (fFailAt >= 0 && fReads > fFailAt) return fError;
    // At the end of the data this comes to 0, which the caller sees as end of stream.
    size_t n = std::min({size, fPiece, fData.size() - fPosition});
    memcpy(buffer, fData.data() + fPosition, n);
    fPosition += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const void* buffer, size_t size) override {
    fWrites++;
    // Unlike reads, writes are not counted against failAt: any value from 0 up makes the first
    // write fail.
    if (fFailAt >= 0) return fError;
    fData.append(static_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
  }

  std::string fData;
  size_t fPiece;
  int fFailAt;
  ssize_t fError;
  size_t fPosition = 0;
  int fReads = 0;
  int fWrites = 0;
  std::vector<size_t> fRequests;
};

std::string Pattern(size_t length) {
  std::string s(length, '\0');
  // The step of 7 runs through all 26 letters in each block of 26, and i / 26 shifts the next
  // block by one. Bytes 1024 apart therefore differ, so a piece that was dropped, doubled or
  // swapped with its neighbour shows up in the comparison.
  for (size_t i = 0; i < length; i++)
    s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

TEST(RuleIO, ReadStringReadsUpToTheLimit) {
  const struct {
    size_t length;
    uint32 limit;
    size_t expected;
  } cases[] = {
      {0, 65536, 0},
      {1, 65536, 1},
      {1023, 65536, 1023},
      {1024, 65536, 1024},
      {1025, 65536, 1025},
      {5000, 65536, 5000},
      {65536, 65536, 65536},
      {65537, 65536, 65536},
      {70000, 65536, 65536},
      {5000, 2048, 2048},
      // The limit is checked between whole pieces of 1024 bytes: the piece
      // in which the total reaches it is kept whole, and the first piece is
      // always read.
      {5000, 1500, 2048},
      {5000, 1025, 2048},
      {5000, 1024, 1024},
      {5000, 1, 1024},
      {5000, 0, 1024},
      {500, 100, 500},
  };
  for (const auto& c : cases) {
    const std::string data = Pattern(c.length);
    BMemoryIO source(data.data(), data.size());
    // The text starts out filled to show that ReadString appends and that its result counts only
    // the new bytes.
    BString text("head:");
    const int32 got = ReadString(&source, &text, c.limit);
    EXPECT_EQ(got, static_cast<int32>(c.expected)) << c.length << " / " << c.limit;
    EXPECT_EQ(Std(text), "head:" + data.substr(0, c.expected)) << c.length << " / " << c.limit;
  }
}

TEST(RuleIO, ReadStringStopsAtTheFirstShortPiece) {
  // Only 700 of the 1024 bytes asked for arrive, and that counts as the end of the data although
  // 4300 bytes are left. A stream that delivers in small pieces is thus read once.
  ScriptedIO source(Pattern(5000), 700);
  BString text;
  EXPECT_EQ(ReadString(&source, &text, 65536), 700);
  EXPECT_EQ(Std(text), Pattern(700));
  EXPECT_EQ(source.fReads, 1);
}

TEST(RuleIO, ReadStringAsksForWholePieces) {
  // With 2048 bytes the second piece is still full, so a third read is needed to learn that
  // nothing follows. With 3000 bytes the third piece has 952 and ends the reading by itself. A
  // limit of 1500 is reached by the second piece.
  const struct {
    size_t length;
    uint32 limit;
    int reads;
  } cases[] = {{3000, 65536, 3}, {3000, 1500, 2}, {3000, 100, 1}, {2048, 65536, 3}};
  for (const auto& c : cases) {
    ScriptedIO source(Pattern(c.length));
    BString text;
    ReadString(&source, &text, c.limit);
    EXPECT_EQ(source.fReads, c.reads) << c.length << " / " << c.limit;
    for (size_t size : source.fRequests)
      EXPECT_EQ(size, 1024u) << c.length << " / " << c.limit;
  }
}

TEST(RuleIO, ReadStringReturnsTheFirstReadError) {
  // An error after good pieces replaces the byte count: with failAt 2 the result is the error, not
  // 2048, and no further read is tried.
  const struct {
    int failAt;
    ssize_t error;
  } cases[] = {{0, B_IO_ERROR}, {2, B_PERMISSION_DENIED}, {1, B_FILE_ERROR}};
  for (const auto& c : cases) {
    ScriptedIO source(Pattern(10000), SIZE_MAX, c.failAt, c.error);
    BString text;
    EXPECT_EQ(ReadString(&source, &text, 65536), c.error) << c.failAt;
    EXPECT_EQ(source.fReads, c.failAt + 1);
  }
}

TEST(RuleIO, ReadStringRefusesMissingArguments) {
  BString text;
  EXPECT_LT(ReadString(nullptr, &text, 100), 0);
  BMemoryIO source("abc", 3);
  EXPECT_LT(ReadString(&source, nullptr, 100), 0);
}

// Equality covers name and rule, so whole lists can be compared in one expectation.
struct Entry {
  std::string name;
  uint32 rule;
  bool operator==(const Entry& o) const { return name == o.name && rule == o.rule; }
};

// Lets a failed comparison print the entries readably; std::dec is put back because the stream
// goes on being used.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << '{' << '"' << e.name << "\", 0x" << std::hex << e.rule << std::dec << '}';
}

// Reads entries until ReadRule returns false.
std::vector<Entry> ReadAll(const BString& text) {
  std::vector<Entry> entries;
  int32 position = 0;
  // The odd start values would appear in the first entry if ReadRule returned true without setting
  // both.
  uint32 rule = 0xDEADBEEF;
  BString name("stale");
  while (ReadRule(text, &position, &rule, &name))
    entries.push_back({Std(name), rule});
  // The call that finds nothing more must still move the position to the end, past trailing lines
  // without a tab.
  EXPECT_EQ(position, text.Length());
  return entries;
}

TEST(RuleIO, ReadRuleFindsEntryLines) {
  const std::string name70(70, 'n');
  // A line is an entry only if it has a tab. The name and the rule text are each held to 63 bytes:
  // 62 blanks and "A2" make 64, the cut takes the 2, and the A left alone gives rule 0. The strict
  // community reader goes first: "B2/S34H" gives 0x001C07E0, while "B2/S34" without the H falls to
  // the lenient reader, which finds only B2, bit 19.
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

TEST(RuleIO, ReadRulePositions) {
  const BString text = Bytes("abc\tA2\nxyz\n");
  // In this text the tab is at 3, the line feed at 6 and the end at 11. Starting at 1 still yields
  // the full name "abc", because the reader looks back from the tab. A negative start reads from
  // the beginning, and a start beyond the end stays where it is.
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
      // Without an entry the caller's name is left as it was.
      EXPECT_EQ(Std(name), "old") << c.what;
    }
  }
  int32 position = 0;
  uint32 rule;
  BString name;
  EXPECT_FALSE(ReadRule(text, nullptr, &rule, &name));
  EXPECT_FALSE(ReadRule(text, &position, nullptr, &name));
  EXPECT_FALSE(ReadRule(text, &position, &rule, nullptr));
}

TEST(RuleIO, ReadRuleMovesPastEachKindOfLineEnd) {
  const BString text = Bytes("a\tA2\r\nb\tA3\rc\tA4\nd\tA5");
  int32 position = 0;
  uint32 rule = 0;
  BString name;
  // Each end is the offset just behind the line's end: 4 bytes and CR LF make 6, then 5 more for a
  // lone CR, 5 for a lone LF, and 4 for the last line, which has none.
  for (int32 end : {6, 11, 16, 20}) {
    ASSERT_TRUE(ReadRule(text, &position, &rule, &name));
    EXPECT_EQ(position, end) << Std(name);
  }
  EXPECT_FALSE(ReadRule(text, &position, &rule, &name));
}

TEST(RuleIO, ReadRuleSaysWhatItCut) {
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
    // Both flags start as the opposite of what is expected, so a flag that ReadRule fails to set
    // is noticed in either direction.
    bool nameCut = !c.nameCut;
    bool ruleTextCut = !c.ruleTextCut;
    ASSERT_TRUE(ReadRule(Bytes(c.line), &position, &rule, &name, &nameCut, &ruleTextCut));
    EXPECT_EQ(nameCut, c.nameCut) << c.line.size();
    EXPECT_EQ(ruleTextCut, c.ruleTextCut) << c.line.size();
  }
}

TEST(RuleIO, WriteRuleAppendsOneLine) {
  BString text("%Combrix vers.1.0\n");
  // Rule 0 is written as a single space, the separator between two empty halves, so the line still
  // has its tab and reads back as an entry.
  WriteRule(&text, 0, "none");
  EXPECT_EQ(Std(text), "%Combrix vers.1.0\nnone\t \n");
  EXPECT_EQ(text.Length(), 25);
  WriteRule(&text, 0x001C1920, "");
  // A null name is written like an empty one.
  WriteRule(&text, 0x00010000, nullptr);
  EXPECT_EQ(Std(text), "%Combrix vers.1.0\nnone\t \n\ta3456 A2B2C2\n\t A0\n");
  WriteRule(nullptr, 0, "x");  // must simply return
}

// Names as a list holds them (no tab, line end or NUL) survive up to 63
// bytes, cut where a character begins, and rule words as far as the
// notation carries them.
TEST(RuleIO, WrittenLinesReadBack) {
  std::mt19937 random(7);
  BString text("%Combrix vers.1.0\n");
  std::vector<Entry> expected;
  // Lengths run from 0 to 70, so some names pass the 63-byte limit, and the random bytes include
  // text that is not valid UTF-8.
  for (int i = 0; i < 500; i++) {
    std::string name(random() % 71, ' ');
    for (char& ch : name) {
      do
        ch = static_cast<char>(random() % 256);
      while (ch == '\t' || ch == '\n' || ch == '\r' || ch == '\0');
    }
    const uint32 rule = random();
    WriteRule(&text, rule, name.c_str());
    // RuleName::Clean supplies the expected cut, so writing and reading back must agree with it
    // byte for byte.
    expected.push_back({Std(RuleName::Clean(name.c_str())), rule & 0x1FFF1FFF});
  }
  EXPECT_EQ(ReadAll(text), expected);
}

TEST(RuleIO, WriteStringWritesOnce) {
  BString text = Bytes("%Combrix vers.1.0\nnone\t \n");
  ScriptedIO sink("");
  EXPECT_EQ(WriteString(&sink, &text), 25);
  EXPECT_EQ(sink.fWrites, 1);
  EXPECT_EQ(sink.fData, Std(text));

  // The stream's own error code must come back, with no second attempt.
  ScriptedIO failing("", SIZE_MAX, 0, B_DEVICE_FULL);
  BString copy(text);
  EXPECT_EQ(WriteString(&failing, &copy), B_DEVICE_FULL);
  EXPECT_EQ(failing.fWrites, 1);

  BString empty;
  ScriptedIO none("");
  // Writing nothing is a success with 0 bytes, distinct from the negative result for a missing
  // stream.
  EXPECT_EQ(WriteString(&none, &empty), 0);
  EXPECT_LT(WriteString(nullptr, &empty), 0);
}

}  // namespace
