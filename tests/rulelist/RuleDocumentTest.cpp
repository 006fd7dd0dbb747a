// Rule-list documents read and written through a list that is in no window:
// the saved bytes, what loads back, and the reader's limits. The question
// before a foreign file is answered here by a stand-in of this test's own.
#include "core/RuleIO.h"
#include "rulelist/ForeignFileQuestion.h"
#include "rulelist/RuleListView.h"
#include "support/DataIO.h"
#include "support/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

int gAsked = 0;
int32 gAnswer = 0;

}  // namespace

int32 AskToLoadForeignFile() {
  gAsked++;
  return gAnswer;
}

namespace {

using Rules = std::vector<std::pair<std::string, uint32>>;

const std::string kHeader = "%Combrix vers.1.0\n";

// A stream that hands out its bytes in pieces no larger than asked for,
// optionally failing a read, and records what is written to it.
class Stream : public BDataIO {
 public:
  explicit Stream(std::string bytes = "") : fBytes(std::move(bytes)) {}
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
  list.AddRule("none", 0, -1);
  EXPECT_EQ(Save(), kHeader + "none\t \n");
  EXPECT_EQ(Save().size(), 25u);
  list.AddRule("default", 0x001C1920, -1);
  list.AddRule("", 0x1FFF1FFF, -1);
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
  const Case cases[] = {
      {"header only", kHeader, {}, 0},
      {"another version", "%Combrix vers.9.9\nx\ta3\n", {{"x", 0x20}}, 0},
      {"only seven characters compared", "%Combriz\nx\ta3\n", {{"x", 0x20}}, 0},
      {"no line feed at the end", kHeader + "a\tA2\nb\tA3", {{"a", 0x40000}}, 0},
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
  ASSERT_EQ(Load("not a rule list\nx\ta3\n"), B_OK);
  EXPECT_EQ(gAsked, 1);
  EXPECT_EQ(Contents(list), (Rules{{"keep", 7}}));
  EXPECT_FALSE(list.IsDirty());
}

TEST_F(RuleDocumentTest, AReadErrorLeavesTheList) {
  list.AddRule("keep", 7, -1);
  list.SetDirty(false);
  Stream in(kHeader + "x\ta3\n");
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
    name += std::string(63 - name.size(), 'x');
    rules.emplace_back(name, String2Rule(Rule2String(0x1FFF1FFF - i)));
    list.AddRule(name.c_str(), rules.back().second, -1);
  }
  const std::string saved = Save();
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
  EXPECT_STREQ(list.RuleName(999), "r999");
  // A full list takes no more rules, by any road.
  list.AddRule("more", 1, 0);
  list.AddRule("more", 1);
  EXPECT_EQ(list.CountItems(), 1000);
}

TEST_F(RuleDocumentTest, TheReaderStopsAfterOneMebibyte) {
  // A long run of lines without a tab, then an entry cut by the limit and
  // one wholly beyond it.
  std::string doc = kHeader + "a\ta3\n";
  doc += std::string(1048576 - doc.size() - 4, '.') + "\n";
  ASSERT_EQ(doc.size(), 1048576u - 3);
  doc += "cut\ta3\nbeyond\ta3\n";
  Stream in(doc);
  ASSERT_EQ(list.LoadRules(&in), B_OK);
  EXPECT_EQ(Contents(list), (Rules{{"a", 0x20}}));
  EXPECT_EQ(in.fRead, 1048576u);
}

TEST_F(RuleDocumentTest, RemoveAllAndTheDirtyFlag) {
  list.SetDirty(true);
  list.RemoveAll();
  EXPECT_FALSE(list.IsDirty());  // nothing was there to remove
  list.AddRule("a", 1, -1);
  list.SetDirty(false);
  list.RemoveAll();
  EXPECT_TRUE(list.IsDirty());
  EXPECT_EQ(list.CountItems(), 0);
}

}  // namespace
