/*
 * Checks how BEntry, BPath and entry_ref name things in the file system, and how entries are
 * queried, removed and renamed. A path becomes an entry, the entry gives a ref made of device,
 * folder inode and leaf name, and the ref must lead back to the same path. The fixture gives each
 * test its own tree of files, folders and links. Several tests change that tree or reuse one entry
 * from step to step, so their statements depend on the order they stand in.
 */
#include "storage/Directory.h"
#include "storage/Entry.h"
#include "storage/Path.h"
#include "storage/StorageDefs.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EntryTest : public ::testing::Test {
 protected:
  // The links cover each case the tests need: lf leads to a file, dl to a folder, ln to nothing,
  // chain goes through lf to f, and la and lb point at each other, so following them never ends. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_FALSE(fTmp.Path().empty());
    stest::WriteFile(fTmp / "f", "file");
    mkdir((fTmp / "d").c_str(), 0755);
    stest::WriteFile(fTmp / "d/inner", "inner");
    symlink("f", (fTmp / "lf").c_str());
    symlink("missing", (fTmp / "ln").c_str());
    symlink("lb", (fTmp / "la").c_str());
    symlink("la", (fTmp / "lb").c_str());
    symlink("d", (fTmp / "dl").c_str());
    symlink("lf", (fTmp / "chain").c_str());
  }
  stest::TempDir fTmp;
};

TEST_F(EntryTest, ResolvesPathsAndLinks) {
  const std::string t = fTmp.Path();
  // As long as the whole name buffer, which leaves no room for the closing null.
  const std::string longName(B_FILE_NAME_LENGTH, 'n');
  // Only the folder part has to exist. A missing leaf is still a good entry with a path, while a
  // missing folder above it is an error. So ln traversed gives B_OK and the path of missing, but
  // Exists() is false. For rows with an error, resolved is not looked at.
  const struct {
    std::string path;
    bool traverse;
    status_t status;
    std::string resolved;
    bool exists;
  } cases[] = {
      {t + "/f", false, B_OK, t + "/f", true},
      {t + "/d/", false, B_OK, t + "/d", true},
      {t + "/d//inner", false, B_OK, t + "/d/inner", true},
      {t + "/d/..", false, B_OK, t, true},
      {t + "/d/./", false, B_OK, t + "/d", true},
      {t + "/missing", false, B_OK, t + "/missing", false},
      {t + "/nodir/x", false, B_ENTRY_NOT_FOUND, "", false},
      {t + "/f/x", false, B_NOT_A_DIRECTORY, "", false},
      {t + "/lf", false, B_OK, t + "/lf", true},
      {t + "/lf", true, B_OK, t + "/f", true},
      {t + "/chain", true, B_OK, t + "/f", true},
      {t + "/ln", false, B_OK, t + "/ln", true},
      {t + "/ln", true, B_OK, t + "/missing", false},
      {t + "/la", false, B_OK, t + "/la", true},
      {t + "/la", true, B_LINK_LIMIT, "", false},
      {t + "/dl/inner", false, B_OK, t + "/d/inner", true},  // links above the leaf always
      {t + "/" + longName, false, B_NAME_TOO_LONG, "", false},
      {"", false, B_BAD_VALUE, "", false},
      {"/", false, B_OK, "/", true},
      {"/..", false, B_OK, "/", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.traverse ? " (traverse)" : ""));
    BEntry entry(c.path.c_str(), c.traverse);
    EXPECT_EQ(entry.InitCheck(), c.status);
    EXPECT_EQ(entry.Exists(), c.exists);
    if (c.status != B_OK) continue;
    BPath path;
    ASSERT_EQ(entry.GetPath(&path), B_OK);
    EXPECT_STREQ(path.Path(), c.resolved.c_str());
  }
}

TEST_F(EntryTest, RelativePathsStartAtTheWorkingDirectoryOrTheGivenOne) {
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(fTmp.Path().c_str()), 0);
  // The path has to be resolved in the constructor: the working directory is already changed back
  // when PathString() is asked. It is shared by the whole process, so it is restored before
  // anything else is checked.
  BEntry relative("d/inner");
  ASSERT_EQ(chdir(old), 0);
  free(old);
  EXPECT_EQ(relative.PathString(), fTmp / "d/inner");

  BDirectory dir((fTmp / "d").c_str());
  ASSERT_EQ(dir.InitCheck(), B_OK);
  // A relative path starts at the directory and may climb out of it with "..", an absolute one
  // ignores the directory, and a null path stands for the directory itself. A null directory is an
  // error even with a good leaf.
  EXPECT_EQ(BEntry(&dir, "inner").PathString(), fTmp / "d/inner");
  EXPECT_EQ(BEntry(&dir, "../f").PathString(), fTmp / "f");
  EXPECT_EQ(BEntry(&dir, "/etc").PathString(), "/etc");
  EXPECT_EQ(BEntry(&dir, nullptr).PathString(), fTmp / "d");
  EXPECT_EQ(BEntry(static_cast<BDirectory*>(nullptr), "x").InitCheck(), B_BAD_VALUE);
}

TEST_F(EntryTest, KindsOfNodeWithAndWithoutTraversal) {
  // Without traversal a link is only a link; with it the target's kind counts. ln traversed ends
  // at a name that does not exist, so it is of no kind, though the entry itself is valid.
  const struct {
    const char* leaf;
    bool traverse;
    bool file, directory, link;
  } cases[] = {
      {"f", false, true, false, false},        {"d", false, false, true, false},
      {"lf", false, false, false, true},       {"lf", true, true, false, false},
      {"dl", false, false, false, true},       {"dl", true, false, true, false},
      {"ln", false, false, false, true},       {"ln", true, false, false, false},
      {"missing", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.leaf) + (c.traverse ? " (traverse)" : ""));
    BEntry entry((fTmp / c.leaf).c_str(), c.traverse);
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_EQ(entry.IsFile(), c.file);
    EXPECT_EQ(entry.IsDirectory(), c.directory);
    EXPECT_EQ(entry.IsSymLink(), c.link);
  }
  // Each query stats afresh.
  BEntry later((fTmp / "later").c_str());
  EXPECT_FALSE(later.IsFile());
  stest::WriteFile(fTmp / "later", "x", 0640);
  EXPECT_TRUE(later.IsFile());
  mode_t permissions = 0;
  EXPECT_EQ(later.GetPermissions(&permissions), B_OK);
  // Only the permission bits come back, without the file type that st_mode also carries.
  EXPECT_EQ(permissions, 0640u);
  struct stat st;
  ASSERT_EQ(stat((fTmp / "later").c_str(), &st), 0);
  time_t mtime = 0;
  EXPECT_EQ(later.GetModificationTime(&mtime), B_OK);
  EXPECT_EQ(mtime, st.st_mtime);
}

TEST_F(EntryTest, NamesAndParentsUpToTheRoot) {
  BEntry entry((fTmp / "d/inner").c_str());
  char name[B_FILE_NAME_LENGTH];
  ASSERT_EQ(entry.GetName(name), B_OK);
  EXPECT_STREQ(name, "inner");

  // Walk up in place: the argument may be the entry itself.
  const size_t depth = std::count(entry.PathString().begin(), entry.PathString().end(), '/');
  // An absolute path has one slash for each step up to the root: /t/d/inner has three and passes
  // /t/d and /t before it reaches /. The depth is taken beforehand because the loop overwrites
  // entry.
  size_t steps = 0;
  while (entry.GetParent(&entry) == B_OK)
    steps++;
  EXPECT_EQ(steps, depth);
  EXPECT_EQ(entry.InitCheck(), B_NO_INIT);  // unset by the failing call

  BEntry root("/");
  ASSERT_EQ(root.GetName(name), B_OK);
  EXPECT_STREQ(name, "/");
  // Set to a real file first, so that the check below shows the failing call unset it.
  BEntry parent((fTmp / "f").c_str());
  EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(parent.InitCheck(), B_NO_INIT);

  BDirectory dir;
  ASSERT_EQ(BEntry((fTmp / "d/inner").c_str()).GetParent(&dir), B_OK);
  EXPECT_EQ(dir.PathString(), fTmp / "d");
}

TEST_F(EntryTest, Remove) {
  // The order counts: lf is removed before f, so that the check in the loop can see that removing
  // a link leaves its target. goneAfter is also true for missing, which was never there.
  const struct {
    const char* leaf;
    status_t status;
    bool goneAfter;
  } cases[] = {
      {"lf", B_OK, true},  // the link goes, its file stays
      {"f", B_OK, true},
      {"d", B_DIRECTORY_NOT_EMPTY, false},
      {"missing", B_ENTRY_NOT_FOUND, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    BEntry entry((fTmp / c.leaf).c_str());
    if (std::strcmp(c.leaf, "f") == 0) {
      EXPECT_TRUE(stest::PathExists(fTmp / "f"));  // survived the link's removal
    }
    EXPECT_EQ(entry.Remove(), c.status);
    EXPECT_EQ(!stest::PathExists(fTmp / c.leaf), c.goneAfter);
  }
  ASSERT_EQ(unlink((fTmp / "d/inner").c_str()), 0);
  EXPECT_EQ(BEntry((fTmp / "d").c_str()).Remove(), B_OK);
  EXPECT_FALSE(stest::PathExists(fTmp / "d"));
}

TEST_F(EntryTest, RenameWithAndWithoutClobber) {
  stest::WriteFile(fTmp / "g", "other");
  BEntry entry((fTmp / "f").c_str());
  EXPECT_EQ(entry.Rename("g"), B_FILE_EXISTS);
  EXPECT_EQ(stest::ReadFile(fTmp / "f"), "file");
  EXPECT_EQ(stest::ReadFile(fTmp / "g"), "other");

  EXPECT_EQ(entry.Rename("g", true), B_OK);
  EXPECT_FALSE(stest::PathExists(fTmp / "f"));
  EXPECT_EQ(stest::ReadFile(fTmp / "g"), "file");
  EXPECT_EQ(entry.PathString(), fTmp / "g");  // the entry follows

  // A path with folders moves the file, and the entry follows it again. From here on its folder is
  // d, which is what the ref and the relative names below start from.
  EXPECT_EQ(entry.Rename((fTmp / "d/moved").c_str()), B_OK);
  EXPECT_EQ(stest::ReadFile(fTmp / "d/moved"), "file");
  entry_ref ref;
  ASSERT_EQ(entry.GetRef(&ref), B_OK);
  EXPECT_STREQ(ref.name, "moved");
  EXPECT_EQ(BPath(&ref), BPath((fTmp / "d/moved").c_str()));

  EXPECT_EQ(entry.Rename("../nodir/x"), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(BEntry((fTmp / "missing").c_str()).Rename("x"), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(entry.Rename(""), B_BAD_VALUE);
}

TEST_F(EntryTest, RefsTurnBackIntoPaths) {
  const std::string leaves[] = {"f", "d", "lf", "missing", "d/inner"};
  for (const std::string& leaf : leaves) {
    SCOPED_TRACE(leaf);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path((fTmp / leaf).c_str(), &ref), B_OK);
    // A ref holds the device and inode of the folder, not of the file, so even the leaf missing
    // has one. For d/inner the folder part is d and the name is inner; both are cut at the last
    // slash and compared with stat() of the folder.
    struct stat dir;
    const std::string full = fTmp / leaf;
    ASSERT_EQ(stat(full.substr(0, full.rfind('/')).c_str(), &dir), 0);
    EXPECT_EQ(ref.device, dir.st_dev);
    EXPECT_EQ(ref.directory, dir.st_ino);
    EXPECT_STREQ(ref.name, full.substr(full.rfind('/') + 1).c_str());
    EXPECT_STREQ(BPath(&ref).Path(), full.c_str());
    BEntry entry(&ref);
    EXPECT_EQ(entry.PathString(), full);
    entry_ref again;
    ASSERT_EQ(entry.GetRef(&again), B_OK);
    EXPECT_EQ(again, ref);
  }
  entry_ref traversed;
  ASSERT_EQ(BEntry((fTmp / "lf").c_str(), true).GetRef(&traversed), B_OK);
  EXPECT_STREQ(traversed.name, "f");
}

TEST_F(EntryTest, RefValuesCopyAndCompare) {
  entry_ref a(1, 2, "name");
  entry_ref b = a;
  EXPECT_EQ(a, b);
  // Both names are char pointers, so this compares addresses and not text.
  EXPECT_NE(a.name, b.name);  // its own copy
  entry_ref& alias = b;
  // Assigns b to itself: an assignment that freed the old name before copying would lose it.
  b = alias;
  EXPECT_STREQ(b.name, "name");
  // Device, folder and name must all agree. Case matters in the name, and a null name differs from
  // a real one.
  const struct {
    entry_ref other;
    bool equal;
  } cases[] = {
      {entry_ref(1, 2, "name"), true},   {entry_ref(9, 2, "name"), false},
      {entry_ref(1, 9, "name"), false},  {entry_ref(1, 2, "Name"), false},
      {entry_ref(1, 2, nullptr), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(a == c.other, c.equal) << c.other.device << " " << c.other.directory;
  EXPECT_EQ(entry_ref(), entry_ref());
  entry_ref empty;
  empty = a;
  EXPECT_EQ(empty, a);
}

TEST_F(EntryTest, RefOfAMovedOrUnknownFolderNoLongerResolves) {
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((fTmp / "d/inner").c_str(), &ref), B_OK);
  // The folder keeps its inode when it is renamed, so the ref's numbers still belong to a real
  // folder, but the ref must no longer give a path or an entry.
  ASSERT_EQ(rename((fTmp / "d").c_str(), (fTmp / "e").c_str()), 0);
  EXPECT_EQ(BPath(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(BEntry(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
  entry_ref unknown(12345, 67890, "x");
  EXPECT_EQ(BEntry(&unknown).InitCheck(), B_ENTRY_NOT_FOUND);
  // This ref uses the folder that no longer resolves, so B_BAD_VALUE shows that the slash in the
  // name is what gets reported.
  entry_ref slash(ref.device, ref.directory, "a/b");
  EXPECT_EQ(BPath(&slash).InitCheck(), B_BAD_VALUE);
  EXPECT_EQ(BEntry(static_cast<const entry_ref*>(nullptr)).InitCheck(), B_BAD_VALUE);
}

}  // namespace
