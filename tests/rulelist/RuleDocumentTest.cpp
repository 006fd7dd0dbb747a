// Rule-list documents read and written through a list that is in no window:
// the saved bytes, what loads back, and the reader's limits. The question
// before a foreign file is answered here by a stand-in of this test's own.
#include "core/RuleText.h"
#include "rulelist/ForeignFileQuestion.h"
#include "rulelist/LoadReport.h"
#include "rulelist/RuleListView.h"
#include "support/DataIO.h"
#include "support/Errors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds byte strings to a RuleListView through an in-memory stream and compares the rows, the
// dirty flag and the LoadReport with what each text should give; saving runs the other way, from
// rows to bytes. The question about foreign files is replaced by a function that counts its calls
// here and returns a preset answer. Both variables are global, so the fixture resets them before
// each test. Tests that load several documents reuse one list and must clear rows and flag between
// cases.
int gAsked = 0;
int32 gAnswer = 0;

}  // namespace

// Stands outside the unnamed namespace because the list's code calls it by its external name.
// Answer 0 opens the file; 1 and -1 both decline.
int32 AskToLoadForeignFile() {
  gAsked++;
  return gAnswer;
}

namespace {

using Rules = std::vector<std::pair<std::string, uint32>>;

// These are 18 bytes. A file counts as the program's own when its first seven characters match, so
// the version is not compared.
const std::string kHeader = "%Combrix vers.1.0\n";

// A stream that hands out its bytes in pieces no larger than asked for,
// optionally failing a read, and records what is written to it.
class Stream : public BDataIO {
 public:
  explicit Stream(std::string bytes = "") : fBytes(std::move(bytes)) {}
  // At the end of the bytes n is 0, which the caller sees as end of file. A failing read returns
  // before the position moves.
  ssize_t Read(void* buffer, size_t size) override {
    if (fFailRead) return B_IO_ERROR;
    const size_t n = std::min(size, fBytes.size() - fAt);
    fBytes.copy(static_cast<char*>(buffer), n, fAt);
    fAt += n;
    fRead += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const void* buffer, size_t size) override {
    fWrites++;
    // A preset result is returned without recording anything. A positive one smaller than the
    // document plays a write that took only part of it.
    if (fWriteResult != 0) return fWriteResult;
    fWritten.append(static_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
  }
  std::string fBytes;
  size_t fAt = 0;
  size_t fRead = 0;
  bool fFailRead = false;
  ssize_t fWriteResult = 0;  // 0: write everything
  int fWrites = 0;
  std::string fWritten;
};

// Keeps the order of the rows, so comparing two results also checks that nothing was rearranged.
Rules Contents(const RuleListView& list) {
  Rules rules;
  for (int32 i = 0; i < list.CountItems(); i++)
    rules.emplace_back(list.RuleName(i), list.RuleData(i));
  return rules;
}

class RuleDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gAsked = 0;
    gAnswer = 0;
  }
  status_t Load(const std::string& bytes) {
    Stream in(bytes);
    return list.LoadRules(&in);
  }
  // The document has to go out in a single Write, and the returned count has to equal the bytes
  // that arrived.
  std::string Save() {
    Stream out;
    const ssize_t written = list.SaveRules(&out);
    EXPECT_EQ(written, static_cast<ssize_t>(out.fWritten.size()));
    EXPECT_EQ(out.fWrites, 1);
    return out.fWritten;
  }
  RuleListView list{BRect(0, 0, 99, 99)};
};

TEST_F(RuleDocumentTest, SavedBytes) {
  EXPECT_EQ(Save(), kHeader);
  // Index -1 appends, as the order of the saved lines below shows. Rule 0 has no letters and is
  // written as one blank, so the line takes 7 bytes and the document 18 + 7 = 25.
  list.AddRule("none", 0, -1);
  EXPECT_EQ(Save(), kHeader + "none\t \n");
  EXPECT_EQ(Save().size(), 25u);
  list.AddRule("default", 0x001C1920, -1);
  list.AddRule("", 0x1FFF1FFF, -1);
  // Lower-case groups come from the low 16 bits, upper-case ones from the high 16. In 0x001C1920
  // the low half has bits 5, 8, 11 and 12, giving a3456, and the high half has bits 2, 3 and 4,
  // giving A2B2C2.
  EXPECT_EQ(Save(),
            kHeader + "none\t \ndefault\ta3456 A2B2C2\n\ta0123456b234c234 A0123456B234C234\n");
  // Saving changes neither the list nor its flag.
  list.SetDirty(false);
  Save();
  EXPECT_FALSE(list.IsDirty());
  EXPECT_EQ(list.CountItems(), 3);
}

TEST_F(RuleDocumentTest, LoadedDocuments) {
  struct Case {
    const char* what;
    std::string bytes;
    Rules rules;
    int asked;
  };
  const std::string name70(70, 'n');
  // The expected words follow from single bits: a3 is bit 5 (0x20), b2 is bit 3 (0x8), A2 is bit
  // 18 (0x40000) and A3 is bit 21 (0x200000), so "A2\tA3" gives 0x240000. In "B2/S34H" the B2 sets
  // bits 18 to 20 and the S34 bits 5 to 10, together 0x001C07E0.
  const Case cases[] = {
      {"header only", kHeader, {}, 0},
      {"another version", "%Combrix vers.9.9\nx\ta3\n", {{"x", 0x20}}, 0},
      {"only seven characters compared", "%Combriz\nx\ta3\n", {{"x", 0x20}}, 0},
      {"no line feed at the end", kHeader + "a\tA2\nb\tA3", {{"a", 0x40000}, {"b", 0x200000}}, 0},
      {"carriage returns", "%Combrix vers.1.0\ra\tA2\rb\ta3\r", {{"a", 0x40000}, {"b", 0x20}}, 0},
      {"carriage returns and line feeds",
       "%Combrix vers.1.0\r\na\tA2\r\nb\ta3\r\n",
       {{"a", 0x40000}, {"b", 0x20}},
       0},
      {"a rule a person typed", kHeader + "foo\tB2/S34H\n", {{"foo", 0x001C07E0}}, 0},
      {"two tabs", kHeader + "a\tb\tA2\n", {{"a", 0x40000}}, 0},
      {"two tabs, the rest is rule text", kHeader + "a\tA2\tA3\n", {{"a", 0x240000}}, 0},
      {"empty name", kHeader + "\tA2\n", {{"", 0x40000}}, 0},
      {"long name cut", kHeader + name70 + "\ta3\n", {{std::string(63, 'n'), 0x20}}, 0},
      {"blank lines and text between",
       kHeader + "\n\njunk\na\ta3\n\nmore junk\nb\tb2\n",
       {{"a", 0x20}, {"b", 0x8}},
       0},
      {"empty file asks", "", {}, 1},
      {"foreign text asks, then its tab lines load", "hello\nx\tA2\nno tab\n", {{"x", 0x40000}}, 1},
      {"short text asks", "%Comb", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gAsked = 0;
    // A row from before shows that loading replaces the list instead of adding to it, even when
    // the document holds no rules.
    list.AddRule("old", 1, -1);
    ASSERT_EQ(Load(c.bytes), B_OK);
    EXPECT_EQ(Contents(list), c.rules);
    EXPECT_EQ(gAsked, c.asked);
    EXPECT_TRUE(list.IsDirty());  // the old rows went
    list.RemoveAll();
  }
}

TEST_F(RuleDocumentTest, DecliningAForeignFileLeavesTheList) {
  list.AddRule("keep", 7, -1);
  list.SetDirty(false);
  gAnswer = 1;
  // Declining is not an error: the status is B_OK, just as after a load.
  ASSERT_EQ(Load("not a rule list\nx\ta3\n"), B_OK);
  EXPECT_EQ(gAsked, 1);
  EXPECT_EQ(Contents(list), (Rules{{"keep", 7}}));
  EXPECT_FALSE(list.IsDirty());
}

TEST_F(RuleDocumentTest, OnlyOpenLoadsAForeignFile) {
  struct Case {
    int32 answer;
    bool declined;
  };
  // -1: the question went away unanswered.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{-1, true}}) {
    SCOPED_TRACE(c.answer);
    // The case answered with 0 leaves its loaded row behind, so each round starts from the single
    // row "keep".
    list.RemoveAll();
    list.AddRule("keep", 7, -1);
    list.SetDirty(false);
    gAnswer = c.answer;
    Stream in("not a rule list\nx\ta3\n");
    LoadReport report;
    // Preset to the opposite of the expected value, so LoadRules has to write the field in both
    // outcomes.
    report.declined = !c.declined;
    ASSERT_EQ(list.LoadRules(&in, &report), B_OK);
    EXPECT_EQ(report.declined, c.declined);
    EXPECT_EQ(Contents(list), c.declined ? (Rules{{"keep", 7}}) : (Rules{{"x", 0x20}}));
    EXPECT_EQ(list.IsDirty(), !c.declined);
  }
}

TEST_F(RuleDocumentTest, WhatTheLimitsLeaveOutIsReported) {
  struct Case {
    const char* what;
    std::string bytes;
    int32 loaded;
    int32 rulesLeftOut;
    int32 namesCut;
    int32 ruleTextsCut;
  };
  std::string thousand = kHeader;
  for (int i = 0; i < 1000; i++)
    thousand += "r" + std::to_string(i) + "\ta3\n";
  std::string more = thousand;
  for (int i = 1000; i < 1500; i++)
    more += "r" + std::to_string(i) + "\ta3\n";
  // Each limit is tried on both sides. Names of 64 and 90 bytes are cut and one of 63 is not,
  // giving 2. The rule text of x has 64 + 2 = 66 bytes and is cut, while that of y has 2 + 61 = 63
  // and stays whole, giving 1. The entry "last" has no line feed and still counts as left out.
  const Case cases[] = {
      {"a thousand rules", thousand, 1000, 0, 0, 0},
      {"fifteen hundred", more, 1000, 500, 0, 0},
      {"one past", thousand + "last\ta3", 1000, 1, 0, 0},
      {"names",
       kHeader + std::string(64, 'n') + "\ta3\n" + std::string(63, 'n') + "\ta3\n" +
           std::string(90, 'n') + "\ta3\n",
       3, 0, 2, 0},
      {"rule texts",
       kHeader + "x\t" + std::string(64, ' ') + "a3\ny\ta3" + std::string(61, ' ') + "\n", 2, 0, 0,
       1},
      {"nothing", kHeader + "x\ta3\n", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream in(c.bytes);
    LoadReport report;
    ASSERT_EQ(list.LoadRules(&in, &report), B_OK);
    EXPECT_EQ(list.CountItems(), c.loaded);
    EXPECT_EQ(report.rulesLeftOut, c.rulesLeftOut);
    EXPECT_EQ(report.namesCut, c.namesCut);
    EXPECT_EQ(report.ruleTextsCut, c.ruleTextsCut);
    EXPECT_EQ(report.readCut, 0u);
    EXPECT_FALSE(report.declined);
    // The three counts are enough here because readCut is 0 in these short documents.
    EXPECT_EQ(report.LeftSomethingOut(), c.rulesLeftOut + c.namesCut + c.ruleTextsCut > 0);
  }
}

TEST_F(RuleDocumentTest, WhatTheAlertSaysWasLeftOut) {
  LoadReport report;
  EXPECT_STREQ(report.LeftOutText().String(), "");
  // Only counts above zero get a line, and a count of 1 takes the singular wording.
  report.rulesLeftOut = 500;
  report.namesCut = 1;
  EXPECT_STREQ(report.LeftOutText().String(),
               "Not all of the file could be loaded:\n"
               "500 rules were left out: a list holds at most 1000 rules.\n"
               "1 name was shortened to at most 63 bytes.\n"
               "Saving replaces the file with what the list holds.");
  // A fresh report drops the counts set above, so the names line has to vanish from the second
  // text.
  report = LoadReport();
  report.readCut = 1 << 20;
  report.rulesLeftOut = 1;
  report.ruleTextsCut = 2;
  EXPECT_STREQ(report.LeftOutText().String(),
               "Not all of the file could be loaded:\n"
               "The file is longer than 1 MiB: all after its first 1 MiB was left out.\n"
               "1 rule was left out: a list holds at most 1000 rules.\n"
               "2 rule texts were shortened to at most 63 bytes.\n"
               "Saving replaces the file with what the list holds.");
}

// The program's own documents never hold a rule text that the community's
// forms would read otherwise: every text its writer makes reads back as
// the rule it was made of.
TEST_F(RuleDocumentTest, EveryWrittenRuleTextReadsBackTheSame) {
  std::vector<uint32> words = {0, 0x1FFF1FFF, 0x001C1920};
  // A half has 13 rule bits, so 0x2000 values cover each possible half, tried once low and once
  // high with the other half empty.
  for (uint32 half = 0; half < 0x2000; half++) {
    words.push_back(half);
    words.push_back(half << 16);
  }
  // Clears the same bit in both halves of the full rule, so each text lacks one neighbour
  // arrangement on both sides.
  for (int bit = 0; bit < 13; bit++)
    words.push_back(0x1FFF1FFFu & ~(1u << bit) & ~(1u << (16 + bit)));
  // The fixed seed makes a failure repeat. The mask keeps only the 13 rule bits of each half,
  // since other bits have no text to come back from.
  std::mt19937 random(5);
  for (int i = 0; i < 4000; i++)
    words.push_back(random() & 0x1FFF1FFFu);
  // Goes in batches of kMaxRules, because a full list drops further rules and the words would no
  // longer line up with the rows.
  for (size_t first = 0; first < words.size(); first += RuleListView::kMaxRules) {
    list.RemoveAll();
    const size_t end = std::min(words.size(), first + RuleListView::kMaxRules);
    for (size_t i = first; i < end; i++)
      list.AddRule("r", words[i], -1);
    const std::string saved = Save();
    list.RemoveAll();
    ASSERT_EQ(Load(saved), B_OK);
    // Checked before the loop, so that the row indexes used there exist.
    ASSERT_EQ(list.CountItems(), static_cast<int32>(end - first));
    for (size_t i = first; i < end; i++)
      ASSERT_EQ(list.RuleData(static_cast<int32>(i - first)), words[i])
          << std::hex << words[i] << " \"" << Rule2String(words[i]).String() << '"';
  }
}

TEST_F(RuleDocumentTest, AReadErrorLeavesTheList) {
  list.AddRule("keep", 7, -1);
  list.SetDirty(false);
  Stream in(kHeader + "x\ta3\n");
  // The bytes themselves are a valid document, so only the failing read can keep the list from
  // changing.
  in.fFailRead = true;
  EXPECT_EQ(list.LoadRules(&in), B_IO_ERROR);
  EXPECT_EQ(Contents(list), (Rules{{"keep", 7}}));
  EXPECT_FALSE(list.IsDirty());
}

TEST_F(RuleDocumentTest, WriteFailuresAreFailures) {
  list.AddRule("a", 0x20, -1);
  // An error, and a write that took only part of the document.
  for (ssize_t result : {ssize_t(B_IO_ERROR), ssize_t(10)}) {
    Stream out;
    out.fWriteResult = result;
    EXPECT_LT(list.SaveRules(&out), 0) << result;
  }
}

TEST_F(RuleDocumentTest, AThousandRulesWithLongNamesLoadBackWhole) {
  Rules rules;
  for (int i = 0; i < 1000; i++) {
    std::string name = std::to_string(i);
    // Starting with the number keeps the names distinct, and padding to 63 bytes makes them the
    // longest that load uncut.
    name += std::string(63 - name.size(), 'x');
    // Subtracting at most 999 from the low half 0x1FFF leaves it at 7192 or more, so nothing is
    // borrowed from the high half and the words stay valid rules.
    rules.emplace_back(name, String2Rule(Rule2String(0x1FFF1FFF - i)));
    list.AddRule(name.c_str(), rules.back().second, -1);
  }
  const std::string saved = Save();
  // Makes sure the document is larger than 64 KiB, so a reader with a buffer of that size would
  // lose rows.
  EXPECT_GT(saved.size(), 65536u);
  list.RemoveAll();
  ASSERT_EQ(Load(saved), B_OK);
  EXPECT_EQ(Contents(list), rules);
}

TEST_F(RuleDocumentTest, EntriesPastTheThousandthAreDropped) {
  std::string doc = kHeader;
  for (int i = 0; i < 1005; i++)
    doc += "r" + std::to_string(i) + "\ta3\n";
  ASSERT_EQ(Load(doc), B_OK);
  ASSERT_EQ(list.CountItems(), 1000);
  // The first thousand entries stay and the later ones go: r1000 to r1004 are missing.
  EXPECT_STREQ(list.RuleName(999), "r999");
  // A full list takes no more rules, by any road.
  list.AddRule("more", 1, 0);
  list.AddRule("more", 1);
  EXPECT_EQ(list.CountItems(), 1000);
}

TEST_F(RuleDocumentTest, TheReaderStopsAfterOneMebibyte) {
  // A long run of lines without a tab, then an entry cut by the limit after
  // its tab, and one wholly beyond it.
  std::string doc = kHeader + "a\ta3\n";
  // Fills up to 5 bytes before the limit, line feed included. Of the entry "cut" just its name,
  // the tab and the "a" lie within the limit, and such a partial line must not become a rule.
  doc += std::string(1048576 - doc.size() - 6, '.') + "\n";
  ASSERT_EQ(doc.size(), 1048576u - 5);
  const std::string exact = doc + "b\ta3";  // a last line of its own, at the limit
  doc += "cut\ta3\nbeyond\ta3\n";
  struct Case {
    const char* what;
    std::string bytes;
    Rules rules;
    uint32 readCut;
  };
  const Case cases[] = {
      {"longer", doc, {{"a", 0x20}}, 1048576},
      {"exactly the limit", exact, {{"a", 0x20}, {"b", 0x20}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream in(c.bytes);
    LoadReport report;
    ASSERT_EQ(list.LoadRules(&in, &report), B_OK);
    EXPECT_EQ(Contents(list), c.rules);
    EXPECT_EQ(report.readCut, c.readCut);
    // The dotted line has no tab and is skipped without being counted, so only readCut can make
    // the report say that something was left out.
    EXPECT_EQ(report.LeftSomethingOut(), c.readCut != 0);
    // One byte past the limit tells whether the file goes on.
    EXPECT_EQ(in.fRead, std::min<size_t>(c.bytes.size(), 1048577u));
  }
}

TEST_F(RuleDocumentTest, RemoveAllAndTheDirtyFlag) {
  // Set by hand first, so that RemoveAll on an empty list is seen to clear the flag and not merely
  // to leave it alone.
  list.SetDirty(true);
  list.RemoveAll();
  EXPECT_FALSE(list.IsDirty());  // nothing was there to remove
  list.AddRule("a", 1, -1);
  // Cleared after adding, so the flag found set below can come only from RemoveAll.
  list.SetDirty(false);
  list.RemoveAll();
  EXPECT_TRUE(list.IsDirty());
  EXPECT_EQ(list.CountItems(), 0);
}

}  // namespace
