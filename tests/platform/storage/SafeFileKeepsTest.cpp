// What a save keeps of the document it writes: its links, owner, group,
// permissions and attributes, and a read-only document is never written.
// Some cases are saves by a user who is not root, made in a child process
// that gives up root first.
#include "storage/SafeFile.h"

#include "platform/storage/StorageTestSupport.h"

#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kOld = "%Combrix vers.1.0\nold\ta3456 A2B2C2\n";
const std::string kNew = "%Combrix vers.1.0\nnew\ta3\nmore\tA2\n";
constexpr uid_t kNobody = 65534;

// What a save reports, as a child's exit code.
enum Outcome { kReplaced = 0, kInPlace = 1, kRefused = 2, kFailed = 3, kNoChild = 100 };

// Runs a whole save and folds it into one Outcome, so that the result fits in an exit code. Only a
// failed InitCheck counts as a refusal; a short Write or a failed Commit gives kFailed, which no
// case here expects.
int Save(const std::string& path, const std::string& bytes) {
  BSafeFile out(path.c_str());
  if (out.InitCheck() != B_OK) return kRefused;
  if (out.Write(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return kFailed;
  out.SetType("text/plain");
  const bool inPlace = out.WritesInPlace();
  if (out.Commit() != B_OK) return kFailed;
  return inPlace ? kInPlace : kReplaced;
}

// Runs `body` in a child that is the user nobody, or root when `asRoot`.
int InChild(bool asRoot, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return kNoChild;
  if (pid == 0) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups, so the group list and the group id go first.
    if (!asRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(kNoChild);
    // _exit keeps the child from running the exit handlers, flushing output buffers copied from
    // the parent, or returning into the test runner.
    _exit(body());
  }
  int status = 0;
  // A child ended by a signal has no exit code, so it too comes back as kNoChild, a value well
  // apart from the save outcomes 0 to 3.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return kNoChild;
  return WEXITSTATUS(status);
}

// If stat fails the struct stays zeroed, so a missing file shows up as a link count of 0, which no
// check here accepts.
struct stat StatOf(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st;
}

TEST(SafeFileKeeps, WhatTheDocumentHad) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other users need root to make";
  stest::TempDir tmp;
  // The user nobody must be able to pass through this folder to reach the case folders below it.
  ASSERT_EQ(chmod(tmp.Path().c_str(), 0755), 0);
  // The in-place cases are those where a new file would lose something or cannot be made. In the
  // 0777 folder nobody could put a new file in place of root's document, but it would then belong
  // to nobody. The 0444 cases need a refusal from the save itself: root is not held back by mode
  // bits, and the folder's owner could replace the file without writing to it.
  const struct Case {
    const char* story;
    bool asRoot;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t docOwner;
    mode_t docMode;
    bool secondLink;
    Outcome outcome;
  } cases[] = {
      {"a lone document is replaced whole", true, 0, 0755, 0, 0640, false, kReplaced},
      {"so is a user's own in their folder", false, kNobody, 0755, kNobody, 0600, false, kReplaced},
      {"a second link is kept", true, 0, 0755, 0, 0644, true, kInPlace},
      {"another owner's document keeps its owner", false, 0, 0777, 0, 0666, false, kInPlace},
      {"a folder that takes no new file", false, 0, 0755, kNobody, 0644, false, kInPlace},
      {"read-only for root too", true, 0, 0755, 0, 0444, false, kRefused},
      {"read-only in a writable folder", false, kNobody, 0755, kNobody, 0444, false, kRefused},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // A folder for each case keeps the listing at the end down to that case's own files.
    const std::string folder = tmp / std::to_string(index++);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string doc = folder + "/doc";
    stest::WriteFile(doc, kOld, c.docMode);
    ASSERT_EQ(chown(doc.c_str(), c.docOwner, c.docOwner), 0);
    // Not every file system takes user attributes, so the attribute checks below apply only where
    // this call worked.
    const bool attributes = setxattr(doc.c_str(), "user.note", "kept", 4, 0) == 0;
    if (c.secondLink) {
      ASSERT_EQ(link(doc.c_str(), (folder + "/other").c_str()), 0);
    }
    ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    // The mode is set by chmod because the one given to mkdir is cut by the umask: under 022, 0777
    // would become 0755.
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const struct stat before = StatOf(doc);

    const int outcome = InChild(c.asRoot, [&] { return Save(doc, kNew); });
    // GTEST_SKIP returns from the test, so the cases after this one are not run either.
    if (outcome == kNoChild) GTEST_SKIP() << "no child that is another user";
    EXPECT_EQ(outcome, c.outcome);
    const bool saved = c.outcome != kRefused;
    EXPECT_EQ(stest::ReadFile(doc), saved ? kNew : kOld);
    const struct stat after = StatOf(doc);
    // The inode number tells the two ways of saving apart: a replaced document is a new file under
    // the old name, while one written in place, or refused, is still the same file.
    EXPECT_EQ(after.st_ino == before.st_ino, c.outcome != kReplaced);
    EXPECT_EQ(after.st_uid, c.docOwner);
    EXPECT_EQ(after.st_gid, c.docOwner);
    EXPECT_EQ(after.st_mode & 07777, c.docMode);
    EXPECT_EQ(after.st_nlink, c.secondLink ? 2u : 1u);
    if (c.secondLink) {
      // Had the document been replaced, the other name would still lead to the old text.
      EXPECT_EQ(stest::ReadFile(folder + "/other"), kNew);
    }
    if (attributes) {
      EXPECT_EQ(stest::RawAttr(doc, "user.note"), "kept");
    }
    // Save returns before SetType when it is refused, so a type is expected only after a finished
    // save.
    if (saved && attributes) {
      EXPECT_EQ(stest::RawAttr(doc, "user.mime_type"), "text/plain");
    }
    EXPECT_EQ(stest::Listing(folder).size(), c.secondLink ? 2u : 1u);  // nothing left behind
  }
}

// Written in place, the new text is only begun once all its room is there.
TEST(SafeFileKeeps, AFullDiskLeavesADocumentWrittenInPlaceWhole) {
  stest::TempDir tmp;
  std::string big;
  // Each line is 18 bytes, so the loop stops at 307206 bytes, more than either the 64 KiB limit or
  // the 128 KiB file system can take.
  while (big.size() < 300 * 1024)
    big += "name\ta3456 A2B2C2\n";
  // Declared after tmp, so it is unmounted before tmp is destroyed.
  stest::ScopedMount small(tmp / "small", "tmpfs", "size=128k");
  const struct {
    const char* story;
    std::string folder;
    rlim_t limit;
  } cases[] = {
      {"the process's size limit", tmp.Path(), 64 * 1024},
      {"a full file system", tmp / "small", RLIM_INFINITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    // An infinite limit marks the case that relies on the mount; the size limit case comes first
    // and has run by the time this one skips.
    if (c.limit == RLIM_INFINITY && !small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
    const std::string doc = c.folder + "/doc";
    stest::WriteFile(doc, kOld);
    // The second link is what makes the save write in place.
    ASSERT_EQ(link(doc.c_str(), (c.folder + "/other").c_str()), 0);
    status_t commit;
    {
      // Made before the save, the limit outlasts its destructor. Both are gone at the end of the
      // block, before the results are read.
      stest::ScopedFileSizeLimit limit(c.limit);
      BSafeFile out(doc.c_str());
      ASSERT_EQ(out.InitCheck(), B_OK);
      EXPECT_TRUE(out.WritesInPlace());
      // Write accepts all the bytes although the document could not hold them, so the lack of room
      // is reported by Commit.
      EXPECT_EQ(out.Write(big.data(), big.size()), static_cast<ssize_t>(big.size()));
      commit = out.Commit();
    }
    EXPECT_EQ(commit, B_DEVICE_FULL);
    EXPECT_EQ(stest::ReadFile(doc), kOld);
    EXPECT_EQ(stest::ReadFile(c.folder + "/other"), kOld);
    EXPECT_EQ(StatOf(doc).st_size, static_cast<off_t>(kOld.size()));
    std::remove((c.folder + "/other").c_str());
    std::remove(doc.c_str());
  }
}

TEST(SafeFileKeeps, ASaveKilledHalfWayLeavesNoDebrisPastTheNextSave) {
  stest::TempDir tmp;
  const std::string doc = tmp / "doc";
  stest::WriteFile(doc, kOld);
  // The child leaves through _exit with the save still open, so no destructor runs and the hidden
  // file stays, as after a kill. kReplaced only says here that the child got to its end.
  const int outcome = InChild(true, [&] {
    BSafeFile* out = new BSafeFile(doc.c_str());  // never finished
    out->Write(kNew.data(), kNew.size());
    return kReplaced;
  });
  ASSERT_EQ(outcome, kReplaced);
  std::set<std::string> names = stest::Listing(tmp.Path());
  ASSERT_EQ(names.size(), 2u);
  names.erase("doc");
  const std::string left = *names.begin();
  // The fixed part of the name has 18 characters and the whole has 24, which leaves six that vary
  // from save to save.
  EXPECT_EQ(left.substr(0, 18), ".doc.combrix-save-") << left;
  EXPECT_EQ(left.size(), 24u) << left;
  EXPECT_EQ(stest::ReadFile(doc), kOld);

  EXPECT_EQ(Save(doc, kNew), kReplaced);
  EXPECT_EQ(stest::ReadFile(doc), kNew);
  EXPECT_EQ(stest::Listing(tmp.Path()), std::set<std::string>{"doc"});
}

// Only that document's new files go, and none that a live save holds.
TEST(SafeFileKeeps, OnlyItsOwnStaleFilesAreRemoved) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "doc", kOld);
  // Each name but doc misses being a stale file of doc in one way: a lock, another document's
  // name, seven varying characters where six are due, no save marker, or no leading dot.
  const std::set<std::string> kept = {
      "doc",
      ".doc.combrix-save-b0b0b0",    // held by a live save
      ".other.combrix-save-c0c0c0",  // another document's
      ".doc.combrix-save-toolong",   // not one of ours
      ".doc.keep",
      "doc.combrix-save-d0d0d0",
  };
  for (const std::string& name : kept)
    if (name != "doc") stest::WriteFile(tmp / name, "x");
  // The one file that should go, so it is not in the kept set.
  stest::WriteFile(tmp / ".doc.combrix-save-a0a0a0", "stale");
  const int live = open((tmp / ".doc.combrix-save-b0b0b0").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  // A flock belongs to the open file, not the process, so it also stands against a separate open
  // made by Save in this same process. It must be held until Save returns.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  EXPECT_EQ(Save(tmp / "doc", kNew), kReplaced);
  close(live);
  EXPECT_EQ(stest::ReadFile(tmp / "doc"), kNew);
  EXPECT_EQ(stest::Listing(tmp.Path()), kept);
}

}  // namespace
