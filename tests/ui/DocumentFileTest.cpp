// Patterns read whole: a file as it is, one beyond the limit, and what is
// no regular file, which must not keep the window waiting.
#include "TempFolder.h"
#include "ui/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DocumentFileLoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(made.Path().empty()); }
  TempFolder made{"combrix-document"};
  const fs::path folder = made.Path();
};

TEST_F(DocumentFileLoad, ReadsTheWholeFileUpToItsLimit) {
  const fs::path path = folder / "pattern.rle";
  const std::string text = "x = 2, y = 1\n2o!\n";
  std::ofstream(path, std::ios::binary) << text;
  std::string bytes = "left over";
  EXPECT_EQ(DocumentFile::Load(path.c_str(), &bytes), B_OK);
  EXPECT_EQ(bytes, text);
  EXPECT_EQ(DocumentFile::Load(path.c_str(), &bytes, static_cast<int64>(text.size())), B_OK);
  EXPECT_EQ(DocumentFile::Load(path.c_str(), &bytes, static_cast<int64>(text.size()) - 1),
            DocumentFile::kTooLarge);
  EXPECT_NE(DocumentFile::Load((folder / "missing.rle").c_str(), &bytes), B_OK);
  EXPECT_EQ(DocumentFile::Load(folder.c_str(), &bytes), B_IS_A_DIRECTORY);
}

// What is no regular file may keep a read waiting for ever: a pipe that
// this test holds open for writing, and a terminal's master side, which
// waits for its other side to write.
TEST_F(DocumentFileLoad, WhatIsNoRegularFileIsRefusedAtOnce) {
  const fs::path pipe = folder / "pipe.rle";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int writer = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "o!", 2), 2);
  for (const char* path : {pipe.c_str(), "/dev/ptmx"}) {
    SCOPED_TRACE(path);
    if (access(path, R_OK) != 0) continue;
    std::string bytes;
    EXPECT_EQ(DocumentFile::Load(path, &bytes), B_NOT_ALLOWED);
  }
  close(writer);
}

}  // namespace
