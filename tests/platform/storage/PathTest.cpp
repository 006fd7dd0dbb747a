/*
 * Checks how BPath arrives at an absolute path from strings, entries, directories and refs, and
 * when it needs the disk for that. A table of constructor calls separates paths taken as text from
 * those that are resolved, and covers the length limits. The other tests fix the working
 * directory's part in relative paths, and follow a path as it is appended to and walked up to the
 * root. A failed construction leaves Path() null, while a refused Append keeps the old path.
 */
#include "storage/Directory.h"
#include "storage/Entry.h"
#include "storage/Path.h"
#include "storage/StorageDefs.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Path, TakesOrNormalisesPaths) {
  stest::TempDir tmp;
  mkdir((tmp / "d").c_str(), 0755);
  // A link is resolved where it is a folder on the way, so "dl" with leaf "x" gives "d/x", but it
  // stays "dl" when it is the leaf itself.
  symlink("d", (tmp / "dl").c_str());
  const std::string t = tmp.Path();
  // A name of exactly B_FILE_NAME_LENGTH characters is already too long.
  const std::string longName(B_FILE_NAME_LENGTH, 'x');
  const struct {
    std::string path;
    const char* leaf;
    bool normalize;
    status_t status;
    std::string result;
    std::string leafName;
  } cases[] = {
      // Plain absolute paths are kept without a look at the disk.
      {"/no/such/place", nullptr, false, B_OK, "/no/such/place", "place"},
      {"/", nullptr, false, B_OK, "/", ""},
      {"/no/such", "leaf", false, B_OK, "/no/such/leaf", "leaf"},
      {"/no/such/", "leaf", false, B_OK, "/no/such/leaf", "leaf"},
      // Anything else is resolved, and then the folder must exist.
      {"/no//such", nullptr, false, B_ENTRY_NOT_FOUND, "", ""},
      {"/no/such", nullptr, true, B_ENTRY_NOT_FOUND, "", ""},
      {t + "/d/../new", nullptr, false, B_OK, t + "/new", "new"},
      {t + "/./d/", nullptr, false, B_OK, t + "/d", "d"},
      {t + "/dl", "x", true, B_OK, t + "/d/x", "x"},
      {t + "/dl", nullptr, true, B_OK, t + "/dl", "dl"},  // the leaf is not followed
      {t, "d/..", false, B_OK, t, t.substr(t.rfind('/') + 1)},
      {t, "/abs", false, B_BAD_VALUE, "", ""},
      {"", nullptr, false, B_BAD_VALUE, "", ""},
      {"/a/" + longName, nullptr, false, B_NAME_TOO_LONG, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " + " + (c.leaf ? c.leaf : "(none)"));
    BPath path(c.path.c_str(), c.leaf, c.normalize);
    EXPECT_EQ(path.InitCheck(), c.status);
    if (c.status != B_OK) {
      EXPECT_EQ(path.Path(), nullptr);
      continue;
    }
    EXPECT_STREQ(path.Path(), c.result.c_str());
    EXPECT_STREQ(path.Leaf(), c.leafName.c_str());
  }

  // Over the whole-path limit, though every part fits.
  std::string deep;
  // Each round adds 101 characters, so the loop ends at the limit or at most 100 beyond it.
  while (deep.size() < B_PATH_NAME_LENGTH)
    deep += "/" + std::string(100, 'p');
  EXPECT_EQ(BPath(deep.c_str()).InitCheck(), B_NAME_TOO_LONG);
}

TEST(Path, RelativePathsStartAtTheWorkingDirectory) {
  stest::TempDir tmp;
  // With a null buffer getcwd allocates the string, which is why it is freed below.
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  BPath path("file");
  // The working directory is shared by the whole process, so it is put back for later tests. The
  // path was made absolute when it was built and still leads into the temporary folder.
  ASSERT_EQ(chdir(old), 0);
  free(old);
  EXPECT_STREQ(path.Path(), (tmp / "file").c_str());
}

TEST(Path, AppendAndParents) {
  BPath path("/a");
  EXPECT_EQ(path.Append("b"), B_OK);
  EXPECT_EQ(path.Append("c"), B_OK);
  EXPECT_STREQ(path.Path(), "/a/b/c");
  EXPECT_EQ(path.Append("/d"), B_BAD_VALUE);
  EXPECT_STREQ(path.Path(), "/a/b/c");

  // Each round replaces the path by its parent, so the loop ends at "/", which has no parent.
  const char* expected[] = {"/a/b", "/a", "/"};
  for (const char* up : expected) {
    BPath parent;
    ASSERT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.Path(), up);
    path = parent;
  }
  BPath parent;
  EXPECT_EQ(path.GetParent(&parent), B_ENTRY_NOT_FOUND);

  BPath empty;
  EXPECT_EQ(empty.InitCheck(), B_NO_INIT);
  EXPECT_EQ(empty.Leaf(), nullptr);
  EXPECT_EQ(empty.Append("x"), B_NO_INIT);
  // An unset path equals a null string; the cast selects the string comparison.
  EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
  EXPECT_TRUE(BPath("/x") == "/x");
  EXPECT_TRUE(BPath("/x") != BPath("/y"));
}

TEST(Path, FromEntriesDirectoriesAndRefs) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "f", "");
  BEntry entry((tmp / "f").c_str());
  EXPECT_STREQ(BPath(&entry).Path(), (tmp / "f").c_str());
  BDirectory dir(tmp.Path().c_str());
  EXPECT_STREQ(BPath(&dir, "f").Path(), (tmp / "f").c_str());
  entry_ref ref;
  ASSERT_EQ(entry.GetRef(&ref), B_OK);
  EXPECT_STREQ(BPath(&ref).Path(), (tmp / "f").c_str());
  entry_ref root;
  // The root lies in no folder that could name it, yet its ref must lead back to plain "/".
  ASSERT_EQ(BEntry("/").GetRef(&root), B_OK);
  EXPECT_STREQ(BPath(&root).Path(), "/");
  // The cast picks one of the constructors that take a pointer.
  EXPECT_EQ(BPath(static_cast<BEntry*>(nullptr)).InitCheck(), B_BAD_VALUE);
  BEntry unset;
  EXPECT_EQ(BPath(&unset).InitCheck(), B_BAD_VALUE);
}

}  // namespace
