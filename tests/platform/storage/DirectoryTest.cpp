/*
 * Runs BDirectory against a small real folder and compares its answers with what is on the disk.
 * The fixture builds a fresh tree for each test, and the tests list it, open it by good and bad
 * paths, look names up in it and create files and folders in it. Listing keeps a position in the
 * directory object, so the order of reading, counting and rewinding matters there.
 */
#include "storage/Directory.h"
#include "storage/Entry.h"
#include "storage/File.h"
#include "storage/Path.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

class DirectoryTest : public ::testing::Test {
 protected:
  // Makes six entries at the top: a, b.txt, .hidden, sub, link and sublink. sub/deep lies one
  // level down and must not be listed. The link targets are relative, so they resolve from the
  // temporary folder, whatever the working directory is.
  void SetUp() override {
    for (const char* name : {"a", "b.txt", ".hidden"})
      stest::WriteFile(fTmp / name, name);
    mkdir((fTmp / "sub").c_str(), 0755);
    stest::WriteFile(fTmp / "sub/deep", "deep");
    symlink("a", (fTmp / "link").c_str());
    symlink("sub", (fTmp / "sublink").c_str());
  }
  stest::TempDir fTmp;
};

TEST_F(DirectoryTest, ListsEveryEntryOnceByEntryAndByRef) {
  BDirectory dir(fTmp.Path().c_str());
  ASSERT_EQ(dir.InitCheck(), B_OK);
  const std::set<std::string> expected = stest::Listing(fTmp.Path());
  ASSERT_EQ(expected.size(), 6u);

  // The second round finds the names again only if Rewind() went back to the start.
  // insert().second is false for a name already seen, so an entry listed twice fails too.
  for (int round = 0; round < 2; round++) {
    std::set<std::string> seen;
    BEntry entry;
    while (dir.GetNextEntry(&entry) == B_OK) {
      char name[B_FILE_NAME_LENGTH];
      ASSERT_EQ(entry.GetName(name), B_OK);
      EXPECT_TRUE(seen.insert(name).second) << name;
      EXPECT_EQ(entry.PathString(), fTmp / name);
    }
    EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dir.Rewind(), B_OK);
  }

  std::set<std::string> refs;
  entry_ref ref;
  while (dir.GetNextRef(&ref) == B_OK) {
    refs.insert(ref.name);
    EXPECT_STREQ(BPath(&ref).Path(), (fTmp / ref.name).c_str());
  }
  EXPECT_EQ(refs, expected);
  EXPECT_EQ(dir.GetNextRef(&ref), B_ENTRY_NOT_FOUND);

  // The ref loop left the position at the end, yet all six must be counted.
  EXPECT_EQ(dir.CountEntries(), 6);
  BEntry first;
  EXPECT_EQ(dir.GetNextEntry(&first), B_OK);  // counting rewound

  BEntry traversed;
  BDirectory sub((fTmp / "sublink").c_str());  // a link to a folder is followed
  ASSERT_EQ(sub.InitCheck(), B_OK);
  EXPECT_EQ(sub.PathString(), fTmp / "sub");
  ASSERT_EQ(sub.GetNextEntry(&traversed), B_OK);
  EXPECT_EQ(traversed.PathString(), fTmp / "sub/deep");

  stest::TempDir empty;
  BDirectory none(empty.Path().c_str());
  EXPECT_EQ(none.CountEntries(), 0);
  EXPECT_EQ(none.GetNextEntry(&first), B_ENTRY_NOT_FOUND);
}

TEST_F(DirectoryTest, OpensOnlyDirectories) {
  const struct {
    std::string path;
    status_t status;
  } cases[] = {
      {fTmp.Path(), B_OK},
      {fTmp / "a", B_NOT_A_DIRECTORY},
      {fTmp / "nothing", B_ENTRY_NOT_FOUND},
      {fTmp / "no/thing", B_ENTRY_NOT_FOUND},
      {"", B_BAD_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BDirectory dir(c.path.c_str());
    EXPECT_EQ(dir.InitCheck(), c.status);
  }
  // With no path given the object holds B_NO_INIT, and CountEntries() hands that status back in
  // place of a count.
  BDirectory unset;
  BEntry entry;
  EXPECT_EQ(unset.GetNextEntry(&entry), B_NO_INIT);
  EXPECT_EQ(unset.CountEntries(), B_NO_INIT);
  EXPECT_FALSE(unset.Contains("a"));
}

TEST_F(DirectoryTest, ContainsByFlavour) {
  BDirectory dir(fTmp.Path().c_str());
  // The flags are matched against the entry itself: link counts as a symlink, not as the file it
  // points to. Absolute paths are taken as well, but count as contained only below the directory.
  const struct {
    std::string path;
    int32 flags;
    bool contained;
  } cases[] = {
      {"a", B_ANY_NODE, true},
      {"a", B_FILE_NODE, true},
      {"a", B_DIRECTORY_NODE, false},
      {"sub", B_DIRECTORY_NODE, true},
      {"sub/deep", B_FILE_NODE, true},
      {"link", B_SYMLINK_NODE, true},
      {"link", B_FILE_NODE, false},
      {"missing", B_ANY_NODE, false},
      {fTmp / "sub/deep", B_ANY_NODE, true},
      {"/etc/passwd", B_ANY_NODE, false},
      {fTmp.Path(), B_ANY_NODE, false},  // not inside itself
      {"..", B_ANY_NODE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dir.Contains(c.path.c_str(), c.flags), c.contained);
  }
  BEntry entry;
  EXPECT_EQ(dir.FindEntry("sub/deep", &entry), B_OK);
  EXPECT_EQ(entry.PathString(), fTmp / "sub/deep");
  EXPECT_EQ(dir.FindEntry("link", &entry, true), B_OK);
  EXPECT_EQ(entry.PathString(), fTmp / "a");
  // entry still holds a from the lookup before, so this shows that a failed lookup unsets it.
  EXPECT_EQ(dir.FindEntry("missing", &entry), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
}

TEST_F(DirectoryTest, CreatesFilesAndFolders) {
  BDirectory dir(fTmp.Path().c_str());
  BFile file;
  ASSERT_EQ(dir.CreateFile("new", &file), B_OK);
  EXPECT_EQ(file.Write("xyz", 3), 3);
  // file is still open here, so the three bytes must be readable without a close.
  EXPECT_EQ(stest::ReadFile(fTmp / "new"), "xyz");

  // The third argument makes an existing file an error and leaves its content alone; without it
  // the same call empties the file.
  EXPECT_EQ(dir.CreateFile("a", nullptr, true), B_FILE_EXISTS);
  EXPECT_EQ(stest::ReadFile(fTmp / "a"), "a");
  EXPECT_EQ(dir.CreateFile("a", nullptr), B_OK);
  EXPECT_EQ(stest::ReadFile(fTmp / "a"), "");  // emptied

  BDirectory made;
  ASSERT_EQ(dir.CreateDirectory("folder", &made), B_OK);
  EXPECT_EQ(made.PathString(), fTmp / "folder");
  EXPECT_EQ(made.CreateFile("inside", nullptr), B_OK);
  EXPECT_TRUE(stest::PathExists(fTmp / "folder/inside"));
  EXPECT_EQ(dir.CreateDirectory("folder", nullptr), B_FILE_EXISTS);
  EXPECT_EQ(dir.CreateDirectory("no/folder", nullptr), B_ENTRY_NOT_FOUND);

  BEntry self;
  ASSERT_EQ(made.GetEntry(&self), B_OK);
  EXPECT_EQ(self.PathString(), fTmp / "folder");
}

}  // namespace
