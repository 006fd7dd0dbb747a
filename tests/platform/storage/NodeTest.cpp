/*
 * Checks that BNode, and BFile through it, keep attributes as extended attributes of the file
 * under the "user." prefix, and what they report where none can be kept. Values written with
 * WriteAttr are compared both with ReadAttr and with the raw attribute from stest::RawAttr, so an
 * error made alike in writing and reading would still show. The last tests cover links, a file
 * system without attributes, and nodes that could not be opened.
 */
#include "storage/Entry.h"
#include "storage/File.h"
#include "storage/Node.h"
#include "support/TypeConstants.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Node, AttributesRoundTripThroughUserXattrs) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "f", "content");
  BNode node((tmp / "f").c_str());
  ASSERT_EQ(node.InitCheck(), B_OK);
  const struct {
    const char* name;
    std::string value;
  } cases[] = {
      {"plain", "value"},
      {"empty", ""},
      {"binary", std::string("a\0b\0\xff", 5)},
      {"big", std::string(3000, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(node.WriteAttr(c.name, B_STRING_TYPE, 0, c.value.data(), c.value.size()),
              static_cast<ssize_t>(c.value.size()));
    EXPECT_EQ(stest::RawAttr(tmp / "f", std::string("user.") + c.name), c.value);
    // The buffer has eight bytes to spare, so the count returned must be the size of the value and
    // not of the buffer. For the empty value that is 0, which is not an error.
    std::string back(c.value.size() + 8, '?');
    EXPECT_EQ(node.ReadAttr(c.name, B_STRING_TYPE, 0, back.data(), back.size()),
              static_cast<ssize_t>(c.value.size()));
    back.resize(c.value.size());
    EXPECT_EQ(back, c.value);
  }
  EXPECT_EQ(stest::ReadFile(tmp / "f"), "content");  // the bytes are untouched

  char buffer[8];
  // The attribute was written as B_STRING_TYPE and is read here with type 0, so the type given
  // does not hinder reading. In "value", offset 2 yields "lu", and offset 5 is the end, where 0
  // bytes remain.
  EXPECT_EQ(node.ReadAttr("plain", 0, 2, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "lu");
  EXPECT_EQ(node.ReadAttr("plain", 0, 5, buffer, 2), 0);
  EXPECT_EQ(node.ReadAttr("plain", 0, -1, buffer, 2), B_BAD_VALUE);

  // Writing at an offset keeps what comes before it.
  EXPECT_EQ(node.WriteAttr("plain", 0, 2, "XY", 2), 2);
  // The write also ends the value: "value" keeps "va", gains "XY", and loses its last "e".
  EXPECT_EQ(stest::RawAttr(tmp / "f", "user.plain"), "vaXY");
  // With no earlier value, the two bytes before the offset are filled with zeros.
  EXPECT_EQ(node.WriteAttr("fresh", 0, 2, "Z", 1), 1);
  EXPECT_EQ(stest::RawAttr(tmp / "f", "user.fresh"), std::string("\0\0Z", 3));
  EXPECT_EQ(node.WriteAttr("plain", 0, 0, "v", 1), 1);
  EXPECT_EQ(stest::RawAttr(tmp / "f", "user.plain"), "v");  // offset 0 replaces

  EXPECT_EQ(node.RemoveAttr("plain"), B_OK);
  EXPECT_EQ(stest::RawAttr(tmp / "f", "user.plain"), "<none>");
  EXPECT_EQ(node.RemoveAttr("plain"), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(node.ReadAttr("plain", 0, 0, buffer, 8), B_ENTRY_NOT_FOUND);

  // With the five characters of "user." this makes 256, one more than Linux allows in an attribute
  // name.
  const std::string tooLong(251, 'n');
  EXPECT_EQ(node.WriteAttr(tooLong.c_str(), 0, 0, "x", 1), B_BAD_VALUE);
  EXPECT_EQ(node.WriteAttr("", 0, 0, "x", 1), B_BAD_VALUE);
  EXPECT_EQ(node.WriteAttr(nullptr, 0, 0, "x", 1), B_BAD_VALUE);
  // The attribute is gone by now, so this result shows that the null buffer is refused before the
  // attribute is looked up.
  EXPECT_EQ(node.ReadAttr("plain", 0, 0, nullptr, 8), B_BAD_VALUE);
}

TEST(Node, AnOpenFileReachesItsAttributesThroughItsDescriptor) {
  stest::TempDir tmp;
  BFile file((tmp / "f").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
  ASSERT_EQ(file.WriteAttr("k", 0, 0, "v", 1), 1);
  // Renamed while open: the descriptor still leads to it.
  ASSERT_EQ(rename((tmp / "f").c_str(), (tmp / "g").c_str()), 0);
  // Nothing is left at the path the file was opened by, so going through that path could not reach
  // it.
  EXPECT_EQ(file.WriteAttr("k2", 0, 0, "w", 1), 1);
  EXPECT_EQ(stest::RawAttr(tmp / "g", "user.k2"), "w");
}

TEST(Node, WithoutAttributesNothingFails) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "f", "x");
  symlink("f", (tmp / "link").c_str());
  // Linux keeps no user attributes on links; the link is not followed.
  BNode link((tmp / "link").c_str());
  ASSERT_EQ(link.InitCheck(), B_OK);
  EXPECT_TRUE(link.IsSymLink());
  char buffer[4];
  // Reading and removing treat the link as a node that lacks the attribute; only writing reports
  // that attributes are unsupported.
  EXPECT_EQ(link.ReadAttr("a", 0, 0, buffer, 4), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(link.WriteAttr("a", 0, 0, "v", 1), B_UNSUPPORTED);
  EXPECT_EQ(link.RemoveAttr("a"), B_ENTRY_NOT_FOUND);
  // A followed link would have put the attribute on its target.
  EXPECT_EQ(stest::RawAttr(tmp / "f", "user.a"), "<none>");

  stest::ScopedMount ram(tmp / "ram", "ramfs", nullptr);
  if (!ram.Mounted()) GTEST_SKIP() << "cannot mount a ramfs here";
  stest::WriteFile(tmp / "ram/f", "x");
  BNode node((tmp / "ram/f").c_str());
  ASSERT_EQ(node.InitCheck(), B_OK);
  EXPECT_EQ(node.WriteAttr("a", 0, 0, "v", 1), B_UNSUPPORTED);
  EXPECT_EQ(node.ReadAttr("a", 0, 0, buffer, 4), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(node.RemoveAttr("a"), B_ENTRY_NOT_FOUND);
}

TEST(Node, OpensWhatExists) {
  stest::TempDir tmp;
  mkdir((tmp / "d").c_str(), 0755);
  const struct {
    std::string path;
    status_t status;
    bool directory;
  } cases[] = {
      {tmp / "d", B_OK, true},
      {tmp / "missing", B_ENTRY_NOT_FOUND, false},
      {tmp / "no/where", B_ENTRY_NOT_FOUND, false},
      {"", B_BAD_VALUE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BNode node(c.path.c_str());
    EXPECT_EQ(node.InitCheck(), c.status);
    // A node that failed to open must answer false here.
    EXPECT_EQ(node.IsDirectory(), c.directory);
  }
  // A node that was never given a path answers B_NO_INIT, unlike one whose path was refused.
  BNode unset;
  char c;
  EXPECT_EQ(unset.ReadAttr("a", 0, 0, &c, 1), B_NO_INIT);
  EXPECT_EQ(unset.WriteAttr("a", 0, 0, &c, 1), B_NO_INIT);
  struct stat st;
  EXPECT_EQ(unset.GetStat(&st), B_NO_INIT);
}

}  // namespace
