// Saves that fail: on a file system that cannot be written, over a
// read-only document, and with writes that fail half-way. Each says "Failed to save" and leaves the
// document byte for byte as it was, with nothing else left in its folder.
#include "RuleListStories.h"

#include <dirent.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <set>

namespace {

using rltest::kHeader;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(dir);
  }
  return names;
}

class RuleSaveFailure : public rltest::RuleListStoryTest {
 protected:
  // Opens the document, changes it and saves with Ctrl+S while `during`
  // holds the failure in place.
  void SaveFails(const std::string& folder, const std::string& old,
                 const std::function<void(bool)>& during) {
    const std::string path = folder + "/keep.rules";
    RuleListWindow* w = Open({path});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Contents(w).size(), 1u);
    Fill(w, {{std::string(60, 'n'), 0x1FFF1FFF}, {"more", 1}}, true);
    Front(w);
    during(true);
    DisplayDriver::TypeKey(w, "s", B_COMMAND_KEY);
    // The name and the system's words for why, which depend on how the
    // save was stopped.
    const std::string said = Answer("Error", "OK");
    EXPECT_EQ(said.rfind("Failed to save\nkeep.rules: ", 0), 0u) << said;
    EXPECT_GT(said.size(), std::string("Failed to save\nkeep.rules: .").size()) << said;
    EXPECT_EQ(said.back(), '.') << said;
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    during(false);
    EXPECT_EQ(rltest::ReadFile(path), old);
    EXPECT_EQ(Names(folder), std::set<std::string>{"keep.rules"});
    EXPECT_EQ(Title(w), "keep.rules");
    EXPECT_TRUE(Dirty(w));
  }
};

TEST_F(RuleSaveFailure, IntoAReadOnlyFolder) {
  const std::string folder = PathOf("locked");
  const std::string old = kHeader + "old\ta3\n";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Permissions do not stop root; a read-only file system does. Without
  // root, the folder and the document are made read-only (a writable
  // document in a folder of no new files is saved where it is).
  const bool mounted =
      geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (geteuid() == 0 && !mounted) {
    rmdir(folder.c_str());
    GTEST_SKIP() << "root without a way to make a folder read-only";
  }
  rltest::WriteFile(folder + "/keep.rules", old);
  SaveFails(folder, old, [&](bool on) {
    if (mounted) {
      ASSERT_EQ(
          mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), "size=64k"),
          0);
    } else {
      ASSERT_EQ(chmod((folder + "/keep.rules").c_str(), on ? 0444 : 0644), 0);
      ASSERT_EQ(chmod(folder.c_str(), on ? 0555 : 0755), 0);
    }
  });
  std::remove((folder + "/keep.rules").c_str());
  if (mounted) umount(folder.c_str());
  rmdir(folder.c_str());
}

// A document that no one may write is never replaced, though its folder
// takes new files and root could write it.
TEST_F(RuleSaveFailure, OverAReadOnlyDocument) {
  const std::string folder = PathOf("open");
  const std::string old = kHeader + "old\ta3\n";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  rltest::WriteFile(folder + "/keep.rules", old);
  SaveFails(folder, old, [&](bool on) {
    ASSERT_EQ(chmod((folder + "/keep.rules").c_str(), on ? 0444 : 0644), 0);
  });
}

TEST_F(RuleSaveFailure, WhenWritesRunOutOfRoom) {
  const std::string folder = PathOf("full");
  const std::string old = kHeader + "old\ta3\n";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  rltest::WriteFile(folder + "/keep.rules", old);
  // Files may grow to 64 bytes only: the new document is longer, so its
  // write stops part-way, as on a full disk.
  rlimit before = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  SaveFails(folder, old, [&](bool on) {
    rlimit limit = before;
    if (on) limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  });
  std::signal(SIGXFSZ, previous);
  std::remove((folder + "/keep.rules").c_str());
  rmdir(folder.c_str());
}

}  // namespace
