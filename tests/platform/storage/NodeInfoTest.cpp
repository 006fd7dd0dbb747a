/*
 * Checks how BNodeInfo settles a file's MIME type: a well-formed type stored in the user.mime_type
 * attribute wins, and otherwise the content is examined. The tests store types through SetType or
 * directly with setxattr, look at the raw attribute with stest::RawAttr, and ask for the resulting
 * type through TypeOf. GuessType works from a path alone, without the attribute being set in these
 * tests, and is also called from several threads at once.
 */
#include "storage/Node.h"
#include "storage/NodeInfo.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Each call builds a new BNodeInfo, so a type changed behind the back of an earlier one is still
// seen. A failure becomes "<error>", which equals none of the expected types, so callers can
// simply compare strings.
std::string TypeOf(BNode* node) {
  char type[B_MIME_TYPE_LENGTH];
  BNodeInfo info(node);
  if (info.GetType(type) != B_OK) return "<error>";
  return type;
}

// The data holds zero bytes, so it must be passed with its length, sizeof kPng - 1, which leaves
// out the literal's own terminator. As a C string it would end after eight bytes.
const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";

TEST(NodeInfo, TheTypeLivesInUserMimeType) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "doc", "%Combrix vers.1.0\nname\ta3456 A2B2C2\n");
  BNode node((tmp / "doc").c_str());
  BNodeInfo info(&node);
  ASSERT_EQ(info.InitCheck(), B_OK);
  EXPECT_EQ(info.SetType("application/x-combrix-rules"), B_OK);
  // Plain string, no terminating zero: what the desktop reads.
  EXPECT_EQ(stest::RawAttr(tmp / "doc", "user.mime_type"), "application/x-combrix-rules");
  EXPECT_EQ(TypeOf(&node), "application/x-combrix-rules");

  // Set by someone else, with or without the zero.
  setxattr((tmp / "doc").c_str(), "user.mime_type", "text/x-other\0", 13, 0);
  // The 13 bytes stored are the 12 of the type and a zero, which must not become part of the
  // answer.
  EXPECT_EQ(TypeOf(&node), "text/x-other");
  // A malformed stored type is no type: the content decides.
  setxattr((tmp / "doc").c_str(), "user.mime_type", "not a type", 10, 0);
  EXPECT_EQ(TypeOf(&node), "text/plain");

  // A null type removes the attribute. The second removal below finds nothing to remove and still
  // succeeds.
  EXPECT_EQ(info.SetType(nullptr), B_OK);
  EXPECT_EQ(stest::RawAttr(tmp / "doc", "user.mime_type"), "<none>");
  EXPECT_EQ(info.SetType(nullptr), B_OK);
  EXPECT_EQ(TypeOf(&node), "text/plain");
}

TEST(NodeInfo, RefusesMalformedTypes) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "f", "x");
  BNode node((tmp / "f").c_str());
  BNodeInfo info(&node);
  // Two characters plus B_MIME_TYPE_LENGTH - 3 make B_MIME_TYPE_LENGTH - 1, which leaves just the
  // terminating zero in a buffer of that length. One more "b" is refused.
  const std::string longest = "a/" + std::string(B_MIME_TYPE_LENGTH - 3, 'b');
  const struct {
    std::string type;
    status_t status;
  } cases[] = {
      {"text/plain", B_OK},
      {"application/vnd.a+b-c_d", B_OK},
      {longest, B_OK},
      {longest + "b", B_BAD_VALUE},
      {"", B_BAD_VALUE},
      {"text", B_BAD_VALUE},
      {"/plain", B_BAD_VALUE},
      {"text/", B_BAD_VALUE},
      {"a/b/c", B_BAD_VALUE},
      {"text/pl ain", B_BAD_VALUE},
      {"text/pl\nain", B_BAD_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Setting a known type before each case shows that a refused one leaves the earlier type in
    // place.
    EXPECT_EQ(info.SetType("x/previous"), B_OK);
    EXPECT_EQ(info.SetType(c.type.c_str()), c.status);
    EXPECT_EQ(stest::RawAttr(tmp / "f", "user.mime_type"),
              c.status == B_OK ? c.type : "x/previous");
  }
  EXPECT_EQ(BNodeInfo(nullptr).InitCheck(), B_BAD_VALUE);
  // A node that was never opened is refused like a null one, while an info built without any node
  // reports B_NO_INIT.
  BNode unset;
  EXPECT_EQ(BNodeInfo(&unset).InitCheck(), B_BAD_VALUE);
  char type[B_MIME_TYPE_LENGTH];
  EXPECT_EQ(BNodeInfo().GetType(type), B_NO_INIT);
}

TEST(NodeInfo, WithoutATypeTheContentDecides) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "text", "Just some words.\nAnd a second line.\n");
  stest::WriteFile(tmp / "rules", "%Combrix vers.1.0\nGlider\ta3456 A2B2C2\n");
  stest::WriteFile(tmp / "image", std::string(kPng, sizeof kPng - 1));
  mkdir((tmp / "dir").c_str(), 0755);
  // The target is relative to the folder of the link, so it leads to the text file beside it.
  symlink("text", (tmp / "link").c_str());
  const struct {
    const char* leaf;
    const char* type;
  } cases[] = {
      {"text", "text/plain"},     {"rules", "text/plain"},   {"image", "image/png"},
      {"dir", "inode/directory"}, {"link", "inode/symlink"},  // a node is the link itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    BNode node((tmp / c.leaf).c_str());
    EXPECT_EQ(TypeOf(&node), c.type);
  }
  char type[B_MIME_TYPE_LENGTH];
  ASSERT_EQ(BNodeInfo::GuessType((tmp / "link").c_str(), type), B_OK);
  EXPECT_STREQ(type, "text/plain");  // a path is followed
  EXPECT_EQ(BNodeInfo::GuessType((tmp / "missing").c_str(), type), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(BNodeInfo::GuessType(nullptr, type), B_BAD_VALUE);
}

TEST(NodeInfo, AFileSystemWithoutAttributesFallsBackToTheContent) {
  stest::TempDir tmp;
  stest::ScopedMount ram(tmp / "ram", "ramfs", nullptr);
  // Mounting needs rights that the test run may not have.
  if (!ram.Mounted()) GTEST_SKIP() << "cannot mount a ramfs here";
  stest::WriteFile(tmp / "ram/doc", "plain words\n");
  BNode node((tmp / "ram/doc").c_str());
  BNodeInfo info(&node);
  // The type cannot be stored here, and the caller is told so, but asking for a type still works.
  EXPECT_EQ(info.SetType("application/x-combrix-rules"), B_UNSUPPORTED);
  EXPECT_EQ(TypeOf(&node), "text/plain");
}

TEST(NodeInfo, GuessesFromManyThreadsAtOnce) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "text", "words, only words\n");
  stest::WriteFile(tmp / "image", std::string(kPng, sizeof kPng - 1));
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so no lock is needed, and the counts are read after the
  // joins.
  std::vector<int> wrong(6, 0);
  for (int t = 0; t < 6; t++) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; i++) {
        // Neighbouring threads start on different files: thread 0 begins with the text, thread 1
        // with the image. A result leaking from one thread to another would then show as a wrong
        // type.
        const bool text = (i + t) % 2 == 0;
        char type[B_MIME_TYPE_LENGTH];
        if (BNodeInfo::GuessType((tmp / (text ? "text" : "image")).c_str(), type) != B_OK ||
            std::string(type) != (text ? "text/plain" : "image/png"))
          wrong[t]++;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(6, 0));
}

}  // namespace
