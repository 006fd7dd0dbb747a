/*
 * Saves to real files through BSafeFile and then looks at the folder by other means, so that a
 * result is judged by what is on disk. A save goes from the constructor through Write to Commit;
 * until then its bytes sit in a hidden file beside the target. The failure tests bring about a
 * size limit, a full or read-only file system, or an unfit target, and then compare the status and
 * the folder listing with what is expected. Several saves sit in their own block because the
 * destructor clears up too, and must have run before the folder is read.
 */
#include "storage/Entry.h"
#include "storage/NodeInfo.h"
#include "storage/SafeFile.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::string kOld = "%Combrix vers.1.0\nold\ta3456 A2B2C2\n";

// Gives 307206 bytes, the first multiple of the 18-byte line to reach 300 KiB, which is beyond
// both the size limit and the small file system used below.
std::string Big() {
  std::string text;
  while (text.size() < 300 * 1024)
    text += "name\ta3456 A2B2C2\n";
  return text;
}

TEST(SafeFile, ReplacesTheTargetKeepingItsPermissions) {
  stest::TempDir tmp;
  // 0640 differs from WriteFile's default of 0644, so the check at the end cannot pass on a
  // default mode.
  stest::WriteFile(tmp / "doc", kOld, 0640);
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((tmp / "doc").c_str(), &ref), B_OK);
  {
    BSafeFile out(&ref);
    ASSERT_EQ(out.InitCheck(), B_OK);
    EXPECT_EQ(out.Write("new ", 4), 4);
    EXPECT_EQ(out.Write("bytes", 5), 5);
    EXPECT_EQ(stest::ReadFile(tmp / "doc"), kOld);  // untouched until Commit
    out.SetType("text/plain");
    EXPECT_EQ(out.Commit(), B_OK);
    EXPECT_LT(out.Write("more", 4), 0);  // spent
  }
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), "new bytes");
  struct stat st;
  ASSERT_EQ(stat((tmp / "doc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(stest::RawAttr(tmp / "doc", "user.mime_type"), "text/plain");
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"doc"});
}

TEST(SafeFile, MakesANewFileAndFollowsALink) {
  stest::TempDir tmp;
  // The umask belongs to the whole process, so it is put back as soon as the new file is made.
  const mode_t mask = umask(027);
  {
    BSafeFile out((tmp / "fresh").c_str());
    ASSERT_EQ(out.InitCheck(), B_OK);
    EXPECT_EQ(out.Write("x", 1), 1);
    EXPECT_EQ(out.Commit(), B_OK);
  }
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat((tmp / "fresh").c_str(), &st), 0);
  // A new file starts from 0666, and the umask 027 takes away group write and all rights of
  // others: 0666 & ~027 is 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  stest::WriteFile(tmp / "real", kOld, 0600);
  // The link's text is relative, so it has to be resolved from the folder that holds the link, not
  // from the working directory.
  symlink("real", (tmp / "link").c_str());
  BSafeFile out((tmp / "link").c_str());
  EXPECT_EQ(out.Write("via link", 8), 8);
  EXPECT_EQ(out.Commit(), B_OK);
  EXPECT_EQ(stest::ReadFile(tmp / "real"), "via link");
  struct stat link;
  // lstat looks at the link itself; a save that replaced the link instead of its target would
  // leave a regular file here.
  ASSERT_EQ(lstat((tmp / "link").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(stat((tmp / "real").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SafeFile, WithoutCommitNothingChanges) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "doc", kOld);
  {
    BSafeFile out((tmp / "doc").c_str());
    EXPECT_EQ(out.Write("lost", 4), 4);
    EXPECT_EQ(stest::Listing(tmp.Path()).size(), 2u);  // the new file, hidden
  }
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), kOld);
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"doc"});

  BSafeFile abandoned((tmp / "doc").c_str());
  abandoned.Abandon();
  EXPECT_NE(abandoned.Commit(), B_OK);
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), kOld);
  // The abandoned save is still in scope, so its hidden file has to be gone before the destructor
  // runs.
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"doc"});
}

// Every way a save can fail leaves the old file byte for byte, and no stray
// file behind.
TEST(SafeFile, AFailedWriteLeavesTheTargetAsItWas) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "doc", kOld);
  const std::string big = Big();
  status_t commit;
  {
    stest::ScopedFileSizeLimit limit(64 * 1024);
    BSafeFile out((tmp / "doc").c_str());
    ASSERT_EQ(out.InitCheck(), B_OK);
    // Part of the text would fit under 64 KiB, yet the call reports the error rather than a short
    // count, and the save keeps that status from then on.
    EXPECT_EQ(out.Write(big.data(), big.size()), B_DEVICE_FULL);
    EXPECT_EQ(out.InitCheck(), B_DEVICE_FULL);
    EXPECT_EQ(out.Write("x", 1), B_DEVICE_FULL);  // stays failed
    commit = out.Commit();
  }
  EXPECT_EQ(commit, B_DEVICE_FULL);
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), kOld);
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"doc"});
}

// A 128 KiB file system mounted at `name` in the folder, holding "doc"
// with the old text while it is mounted.
struct SmallDisk {
  // The mount comes before doc so that it is made first; the constructor body then writes the
  // document onto the mounted file system, not into the folder beneath it.
  stest::ScopedMount mount;
  const std::string doc;

  SmallDisk(const stest::TempDir& tmp, const std::string& name)
      : mount(tmp / name, "tmpfs", "size=128k"), doc(tmp / (name + "/doc")) {
    // Without a mount no document is made, so a test must ask Mounted() before it uses doc.
    if (mount.Mounted()) stest::WriteFile(doc, kOld);
  }
};

TEST(SafeFile, AFullFileSystemLeavesTheTargetAsItWas) {
  stest::TempDir tmp;
  SmallDisk small(tmp, "small");
  if (!small.mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string& doc = small.doc;
  const std::string big = Big();
  for (int round = 0; round < 3; round++) {  // the space of a failed try is given back
    SCOPED_TRACE(round);
    BSafeFile out(doc.c_str());
    ASSERT_EQ(out.InitCheck(), B_OK);
    // The result is not checked here: the test holds Commit, not Write, to the final status.
    out.Write(big.data(), big.size());
    EXPECT_EQ(out.Commit(), B_DEVICE_FULL);
    EXPECT_EQ(stest::ReadFile(doc), kOld);
    EXPECT_EQ(stest::Listing(tmp / "small"), std::set<std::string>{"doc"});
  }
  // After three failed rounds a small save must still find room beside the old document.
  BSafeFile fits(doc.c_str());
  EXPECT_EQ(fits.Write("small enough", 12), 12);
  EXPECT_EQ(fits.Commit(), B_OK);
  EXPECT_EQ(stest::ReadFile(doc), "small enough");
}

TEST(SafeFile, AReadOnlyFolderLeavesTheTargetAsItWas) {
  stest::TempDir tmp;
  SmallDisk ro(tmp, "ro");
  if (!ro.mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string& doc = ro.doc;
  // The remount has to follow the SmallDisk constructor, which still needs to write the document.
  ASSERT_TRUE(ro.mount.RemountReadOnly());
  BSafeFile out(doc.c_str());
  EXPECT_EQ(out.InitCheck(), B_READ_ONLY_DEVICE);
  EXPECT_LT(out.Write("x", 1), 0);
  EXPECT_EQ(out.Commit(), B_READ_ONLY_DEVICE);
  EXPECT_EQ(stest::ReadFile(doc), kOld);
  EXPECT_EQ(stest::Listing(tmp / "ro"), std::set<std::string>{"doc"});
}

TEST(SafeFile, RefusesTargetsThatAreNotFiles) {
  stest::TempDir tmp;
  mkdir((tmp / "dir").c_str(), 0755);
  // "no/where" fails because its folder is missing; a missing file in an existing folder is simply
  // created. /dev/null exists and could be written to, but is not a regular file.
  const struct {
    std::string path;
    status_t status;
  } cases[] = {
      {tmp / "dir", B_IS_A_DIRECTORY},
      {tmp / "no/where", B_ENTRY_NOT_FOUND},
      {"/dev/null", B_NOT_ALLOWED},
      {"", B_BAD_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BSafeFile out(c.path.c_str());
    EXPECT_EQ(out.InitCheck(), c.status);
    // Commit repeats the status of the failed start rather than one of its own.
    EXPECT_EQ(out.Commit(), c.status);
  }
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"dir"});
}

TEST(SafeFile, IsAPositionedStream) {
  stest::TempDir tmp;
  BSafeFile out((tmp / "doc").c_str());
  EXPECT_EQ(out.Write("abcdef", 6), 6);
  EXPECT_EQ(out.WriteAt(1, "XY", 2), 2);
  // WriteAt changed bytes 1 and 2 but left the position where Write had put it.
  EXPECT_EQ(out.Position(), 6);
  off_t size = 0;
  EXPECT_EQ(out.GetSize(&size), B_OK);
  EXPECT_EQ(size, 6);
  char back[6];
  EXPECT_EQ(out.ReadAt(0, back, 6), 6);
  EXPECT_EQ(std::string(back, 6), "aXYdef");
  EXPECT_EQ(out.SetSize(4), B_OK);
  // SetSize cut "aXYdef" to four bytes, and the end is counted from the new size.
  EXPECT_EQ(out.Seek(0, SEEK_FROM_END), 4);
  EXPECT_EQ(out.Commit(), B_OK);
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), "aXYd");
}

}  // namespace
