// The store of rule lists kept by an end without asking: where it lies, what
// a kept file holds, and which files it takes back.
#include "TempFolder.h"
#include "rulelist/RecoveryStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Keeps rule lists as files under a state home that points into a temporary folder, then lists
// them and compares origin and document with what went in. The tests build on one another's result
// in order: a successful keep creates the folder, hand-made files are laid beside the kept one,
// and the listing has to tell them apart. Where the folder lies depends on environment variables
// shared by the whole process, so each test sets its own.
const std::string kDocument = "%Combrix vers.1.0\nlife\ta3456 A2B2C2\n";

class RecoveryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = made.Path();
    // An empty root would place the state home at /state/deeper, outside the temporary folder. The
    // assertion leaves before the variable is set.
    ASSERT_FALSE(root.empty());
    setenv("XDG_STATE_HOME", (root + "/state/deeper").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }
  // A failed stat gives 0, which matches neither 0600 nor 0700, so a missing path fails the
  // comparison.
  static mode_t ModeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  TempFolder made{"combrix-store"};
  std::string root;
};

TEST_F(RecoveryStoreTest, KeptListsReadBackWithTheirFiles) {
  // The origin takes one line of the kept file, so a line feed or a percent sign in a path has to
  // be escaped and restored exactly.
  const std::string origins[] = {"", "/home/u/plain.rules", "/home/u/with\ttab\nand line.rules",
                                 "/home/u/100% sure.rules", "/home/u/\xc3\xa9t\xc3\xa9.rules"};
  std::vector<std::string> paths;
  for (const std::string& origin : origins) {
    std::string path;
    ASSERT_EQ(RecoveryStore::Keep(kDocument, origin, &path), B_OK) << origin;
    paths.push_back(path);
    EXPECT_EQ(ModeOf(path), 0600u);
  }
  // The folder and the one above it that was missing are the user's alone.
  EXPECT_EQ(RecoveryStore::Directory(), root + "/state/deeper/combrix");
  EXPECT_EQ(ModeOf(root + "/state/deeper/combrix"), 0700u);
  EXPECT_EQ(ModeOf(root + "/state/deeper"), 0700u);

  const std::vector<RecoveryStore::Kept> kept = RecoveryStore::List();
  ASSERT_EQ(kept.size(), std::size(origins));
  for (size_t i = 0; i < std::size(origins); i++) {
    // Files written within the clock's tick may come in either order.
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const RecoveryStore::Kept& k) { return k.path == paths[i]; });
    ASSERT_NE(found, kept.end()) << paths[i];
    EXPECT_EQ(found->origin, origins[i]);
    EXPECT_EQ(found->document, kDocument);
  }
  for (const std::string& path : paths)
    RecoveryStore::Remove(path);
  EXPECT_TRUE(RecoveryStore::List().empty());
}

TEST_F(RecoveryStoreTest, OnlyWholeKeptListsAreTakenBack) {
  // This comes first because the folder must exist: an ofstream creates a file but no directory.
  ASSERT_EQ(RecoveryStore::Keep(kDocument, "/a.rules"), B_OK);
  const std::string folder = RecoveryStore::Directory();
  const struct {
    const char* name;
    std::string bytes;
  } others[] = {
      {"list-AAAAAA.kept", kDocument},                                          // a plain document
      {"list-BBBBBB.kept", "%Combrix kept list 1\norigin /b\nnot a list\n"},    // no header
      {"list-CCCCCC.kept", "%Combrix kept list 1\norigin /b%4\n" + kDocument},  // cut short
      {"list-DDDDDD.kept", ""},                                      // claimed, never written
      {"notes.txt", "%Combrix kept list 1\norigin \n" + kDocument},  // not a kept name
  };
  // The temporary stream closes at the end of the statement, so the bytes are on disk before List
  // reads them.
  for (const auto& other : others)
    std::ofstream(folder + "/" + other.name, std::ios::binary) << other.bytes;
  const std::vector<RecoveryStore::Kept> kept = RecoveryStore::List();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].origin, "/a.rules");
}

TEST_F(RecoveryStoreTest, WithoutAnAbsoluteStateHomeTheHomeFolderIsUsed) {
  setenv("XDG_STATE_HOME", "relative/state", 1);
  const char* home = std::getenv("HOME");
  // Copied, because the pointer from getenv may no longer hold the old value after setenv.
  const std::string saved = home != nullptr ? home : "";
  setenv("HOME", root.c_str(), 1);
  EXPECT_EQ(RecoveryStore::Directory(), root + "/.local/state/combrix");
  if (home != nullptr) setenv("HOME", saved.c_str(), 1);
}

}  // namespace
