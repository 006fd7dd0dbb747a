/*
 * Checks that file references put into a BMessage come back equal by index, from a copy of the
 * message and after flattening. Messages are filled with AddRef, or with AddData when a stored
 * item has to be malformed, and read back with FindRef. Flat() gives the byte form that two tests
 * hand to Unflatten, the second time with the folder on disk replaced in between. Several failed
 * lookups pass a prefilled entry_ref, to show that the caller's ref is left alone.
 */
#include "app/Message.h"
#include "storage/Entry.h"
#include "storage/Path.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A failed Flatten is recorded with EXPECT rather than ending the test, so the caller still
// receives a buffer of the size FlattenedSize() announced.
std::vector<char> Flat(const BMessage& message) {
  std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
  EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
  return bytes;
}

TEST(MessageRefs, AddAndFindByIndex) {
  stest::TempDir tmp;
  const char* leaves[] = {"one", "two", "three"};
  BMessage message(B_REFS_RECEIVED);
  std::vector<entry_ref> refs;
  for (const char* leaf : leaves) {
    stest::WriteFile(tmp / leaf, leaf);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path((tmp / leaf).c_str(), &ref), B_OK);
    EXPECT_EQ(message.AddRef("refs", &ref), B_OK);
    refs.push_back(ref);
  }
  type_code type = 0;
  int32 count = 0;
  ASSERT_EQ(message.GetInfo("refs", &type, &count), B_OK);
  EXPECT_EQ(type, static_cast<type_code>(B_REF_TYPE));
  EXPECT_EQ(count, 3);
  for (int32 i = 0; i < 3; i++) {
    entry_ref found;
    ASSERT_EQ(message.FindRef("refs", i, &found), B_OK);
    EXPECT_EQ(found, refs[static_cast<size_t>(i)]);
    EXPECT_TRUE(message.HasRef("refs", i));
  }
  entry_ref first;
  EXPECT_EQ(message.FindRef("refs", &first), B_OK);
  EXPECT_EQ(first, refs[0]);
  // Index 3 is one past the last of the three refs. One prefilled ref goes through both failures,
  // so its unchanged values show that neither wrote to it.
  entry_ref untouched(7, 8, "keep");
  EXPECT_EQ(message.FindRef("refs", 3, &untouched), B_BAD_INDEX);
  EXPECT_EQ(message.FindRef("other", &untouched), B_NAME_NOT_FOUND);
  EXPECT_EQ(untouched, entry_ref(7, 8, "keep"));
  // The field exists but holds another type, which is told apart from a missing name.
  message.AddInt32("number", 1);
  EXPECT_EQ(message.FindRef("number", &untouched), B_BAD_TYPE);
  EXPECT_EQ(message.AddRef("refs", nullptr), B_BAD_VALUE);
  entry_ref nameless;
  EXPECT_EQ(message.AddRef("refs", &nameless), B_BAD_VALUE);

  BMessage copy(message);
  entry_ref copied;
  ASSERT_EQ(copy.FindRef("refs", 2, &copied), B_OK);
  EXPECT_EQ(copied, refs[2]);
}

TEST(MessageRefs, SurviveFlatteningWhereInodesMeanNothing) {
  stest::TempDir tmp;
  mkdir((tmp / "folder").c_str(), 0755);
  stest::WriteFile(tmp / "folder/doc", "first");
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((tmp / "folder/doc").c_str(), &ref), B_OK);
  BMessage message(B_REFS_RECEIVED);
  ASSERT_EQ(message.AddRef("refs", &ref), B_OK);
  const std::vector<char> bytes = Flat(message);

  // Another folder now stands at the same path, with another inode: as in a
  // process that never saw the first one, only the path can lead there.
  ASSERT_EQ(rename((tmp / "folder").c_str(), (tmp / "gone").c_str()), 0);
  // The first folder was renamed, not deleted, so its inode stays in use and this one must get
  // another.
  mkdir((tmp / "folder").c_str(), 0755);
  stest::WriteFile(tmp / "folder/doc", "second");
  struct stat st;
  ASSERT_EQ(stat((tmp / "folder").c_str(), &st), 0);
  ASSERT_NE(st.st_ino, ref.directory);

  BMessage received;
  ASSERT_EQ(received.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
  EXPECT_EQ(received.what, static_cast<uint32>(B_REFS_RECEIVED));
  entry_ref found;
  ASSERT_EQ(received.FindRef("refs", &found), B_OK);
  // The numbers found are those of the new folder, not the ones that were added.
  EXPECT_EQ(found.directory, st.st_ino);
  EXPECT_EQ(found.device, st.st_dev);
  EXPECT_STREQ(found.name, "doc");
  BPath path(&found);
  EXPECT_STREQ(path.Path(), (tmp / "folder/doc").c_str());
  EXPECT_EQ(stest::ReadFile(path.Path()), "second");
}

TEST(MessageRefs, AnUnknownFolderKeepsItsNumbers) {
  // These numbers are meant to match no folder, so there is no path to go by. Flattening must
  // still succeed and carry the numbers themselves.
  entry_ref unknown(4242, 4343, "leaf");
  BMessage message;
  ASSERT_EQ(message.AddRef("r", &unknown), B_OK);
  const std::vector<char> bytes = Flat(message);
  BMessage received;
  ASSERT_EQ(received.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
  entry_ref found;
  ASSERT_EQ(received.FindRef("r", &found), B_OK);
  EXPECT_EQ(found, unknown);
}

TEST(MessageRefs, MalformedItemsAreRefused) {
  // An item is 16 header bytes, then a name and a path that each end in a zero. Lengths are given
  // explicitly because a plain literal would stop at its first zero: "a/b\0\0" counts 5 bytes, so
  // both ends are present and the slash is what gets refused.
  std::string header(16, '\0');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"too short", std::string(10, '\0')},
      {"no name", header + std::string("\0\0", 2)},
      {"name without its end", header + "abc"},
      {"path without its end", header + std::string("abc\0/x", 6)},
      {"slash in the name", header + std::string("a/b\0\0", 5)},
      {"zero inside the path", header + std::string("a\0/x\0y\0", 7)},
      {"overlong name", header + std::string(300, 'n') + std::string("\0\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BMessage message;
    // AddData takes the bytes as they are, so the fault shows only when FindRef decodes them.
    ASSERT_EQ(message.AddData("r", B_REF_TYPE, c.bytes.data(), static_cast<ssize_t>(c.bytes.size()),
                              false),
              B_OK);
    entry_ref ref(1, 2, "kept");
    EXPECT_EQ(message.FindRef("r", &ref), B_BAD_DATA);
    EXPECT_EQ(ref, entry_ref(1, 2, "kept"));
  }
}

}  // namespace
