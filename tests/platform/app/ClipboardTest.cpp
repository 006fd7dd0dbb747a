// Clipboards: the working copy, commits and reverts, sharing by name, and
// the bridge by which the system clipboard meets the desktop's.
#include "app/Clipboard.h"

#include "app/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextIn(const BMessage* data) {
  const void* bytes = nullptr;
  ssize_t size = 0;
  if (data == nullptr || data->FindData("text/plain", B_MIME_TYPE, &bytes, &size) != B_OK) {
    return "<none>";
  }
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

void PutText(BClipboard* c, const std::string& text) {
  ASSERT_TRUE(c->Lock());
  c->Clear();
  c->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(c->Commit(), B_OK);
  c->Unlock();
}

std::string GetText(BClipboard* c) {
  if (!c->Lock()) return "<no lock>";
  std::string text = TextIn(c->Data());
  c->Unlock();
  return text;
}

// A stand-in desktop: what it holds, and what it was handed.
struct FakeDesktop {
  static inline std::string held;
  static inline bool answers = true;
  static inline std::vector<std::string> written;
  static bool Read(std::string* text) {
    if (answers) *text = held;
    return answers;
  }
  static void Write(const std::string& text) {
    held = text;
    written.push_back(text);
  }
};

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDesktop::held.clear();
    FakeDesktop::answers = true;
    FakeDesktop::written.clear();
  }
  void TearDown() override { BClipboard::SetDesktopBridge({}); }
};

TEST_F(ClipboardTest, DataIsThereOnlyWhileLocked) {
  BClipboard c("only-locked");
  EXPECT_EQ(c.Data(), nullptr);
  EXPECT_EQ(c.Clear(), B_NOT_ALLOWED);
  EXPECT_EQ(c.Commit(), B_NOT_ALLOWED);
  EXPECT_EQ(c.Revert(), B_NOT_ALLOWED);
  ASSERT_TRUE(c.Lock());
  EXPECT_TRUE(c.IsLocked());
  EXPECT_NE(c.Data(), nullptr);
  c.Unlock();
  EXPECT_FALSE(c.IsLocked());
  EXPECT_EQ(c.Data(), nullptr);
}

TEST_F(ClipboardTest, CommitKeepsRevertAndUnlockWithoutCommitDiscard) {
  BClipboard c("commit-revert");
  PutText(&c, "kept");
  struct Case {
    const char* name;
    bool revert;  // revert before unlocking, else just unlock
  } cases[] = {{"revert", true}, {"unlock", false}};
  for (const Case& k : cases) {
    ASSERT_TRUE(c.Lock());
    c.Clear();
    c.Data()->AddData("text/plain", B_MIME_TYPE, "dropped", 7);
    if (k.revert) {
      EXPECT_EQ(c.Revert(), B_OK);
      EXPECT_EQ(TextIn(c.Data()), "kept") << k.name;
    }
    c.Unlock();
    EXPECT_EQ(GetText(&c), "kept") << k.name;
  }
}

TEST_F(ClipboardTest, ClipboardsOfOneNameShareTheirContentsAndCount) {
  BClipboard a("shared-name");
  BClipboard b("shared-name");
  BClipboard other("another-name");
  uint32 before = b.SystemCount();
  PutText(&a, "from a");
  EXPECT_EQ(GetText(&b), "from a");
  EXPECT_EQ(GetText(&other), "<none>");
  EXPECT_EQ(b.SystemCount(), before + 1);
  EXPECT_EQ(b.LocalCount(), before + 1);
}

TEST_F(ClipboardTest, CommitThatMustNotOverwriteFailsAfterAnotherCommit) {
  BClipboard a("fail-if-changed");
  BClipboard b("fail-if-changed");
  ASSERT_TRUE(a.Lock());
  EXPECT_EQ(a.Commit(true), B_OK);  // nobody came in between
  // b, locked inside a's lock on the same thread, commits first.
  PutText(&b, "b was first");
  EXPECT_EQ(a.Commit(true), B_ERROR);
  EXPECT_EQ(a.Commit(false), B_OK);
  a.Unlock();
  EXPECT_EQ(GetText(&b), "<none>");  // a's empty working copy won
}

TEST_F(ClipboardTest, TheSystemClipboardTalksToTheDesktop) {
  BClipboard::SetDesktopBridge({FakeDesktop::Read, FakeDesktop::Write});
  // Ours goes out.
  PutText(be_clipboard, "ours");
  EXPECT_EQ(FakeDesktop::written, (std::vector<std::string>{"ours"}));
  // Another program's comes in at the next lock, as text.
  FakeDesktop::held = "theirs \xC3\xA9";
  EXPECT_EQ(GetText(be_clipboard), "theirs \xC3\xA9");
  // An emptied desktop clipboard empties ours.
  FakeDesktop::held.clear();
  EXPECT_EQ(GetText(be_clipboard), "<none>");
  // A desktop that cannot say leaves what we had.
  PutText(be_clipboard, "still here");
  FakeDesktop::answers = false;
  EXPECT_EQ(GetText(be_clipboard), "still here");
  // Data without text hands the desktop an empty text, and stays ours.
  FakeDesktop::answers = true;
  ASSERT_TRUE(be_clipboard->Lock());
  be_clipboard->Clear();
  be_clipboard->Data()->AddInt32("rule", 7);
  be_clipboard->Commit();
  be_clipboard->Unlock();
  EXPECT_EQ(FakeDesktop::written.back(), "");
  ASSERT_TRUE(be_clipboard->Lock());
  int32 rule = 0;
  EXPECT_EQ(be_clipboard->Data()->FindInt32("rule", &rule), B_OK);
  EXPECT_EQ(rule, 7);
  be_clipboard->Unlock();
}

TEST_F(ClipboardTest, OtherClipboardsStayInTheProcess) {
  BClipboard::SetDesktopBridge({FakeDesktop::Read, FakeDesktop::Write});
  BClipboard c("private-clip");
  PutText(&c, "mine alone");
  EXPECT_TRUE(FakeDesktop::written.empty());
  FakeDesktop::held = "desktop";
  EXPECT_EQ(GetText(&c), "mine alone");
}

}  // namespace
