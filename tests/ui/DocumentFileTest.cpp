// The control window's exports and pictures are saved as rule lists are:
// over a document with a second link, over a read-only one, and after a
// save that was killed half-way.
#include "TempFolder.h"
#include "ui/DocumentFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  chmod(path.c_str(), mode);
}

class DocumentFileSave : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(made.Path().empty()); }
  TempFolder made{"combrix-document"};
  const fs::path folder = made.Path();
};

TEST_F(DocumentFileSave, KeepsWhatTheFileHad) {
  const std::string old = "x = 1, y = 1\no!\n";
  const std::string fresh = "x = 2, y = 1\n2o!\n";
  const struct {
    const char* story;
    mode_t mode;
    bool secondLink;
    bool saved;
  } cases[] = {
      {"a second link", 0644, true, true},
      {"read-only", 0444, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const fs::path path = folder / "pattern.rle";
    Write(path, old, c.mode);
    if (c.secondLink) fs::create_hard_link(path, folder / "other.rle");
    // What a killed save of the same file left.
    Write(folder / ".pattern.rle.combrix-save-0a0b0c", "half", 0644);
    const status_t status =
        DocumentFile::Save(path.c_str(), fresh.data(), fresh.size(), "text/plain");
    EXPECT_EQ(status == B_OK, c.saved);
    EXPECT_EQ(Read(path), c.saved ? fresh : old);
    if (c.secondLink) {
      EXPECT_EQ(Read(folder / "other.rle"), fresh);
      EXPECT_EQ(fs::hard_link_count(path), 2u);
    }
    EXPECT_EQ(fs::exists(folder / ".pattern.rle.combrix-save-0a0b0c"), !c.saved);
    fs::remove(folder / "other.rle");
    fs::remove(folder / ".pattern.rle.combrix-save-0a0b0c");
    chmod(path.c_str(), 0644);
    fs::remove(path);
  }
}

}  // namespace
