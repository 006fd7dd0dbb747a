// Where a relative picture name is found: the working directory first, then
// the executable's folder, then the installed data folder.
#include "interface/Bitmap.h"
#include "translation/FileLocator.h"
#include "translation/TranslationUtils.h"

#include "TempFolder.h"
#include "platform/translation/TestPictures.h"
#include "platform/translation/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts real files into temporary folders and next to the running test program, then checks which
// of them a name leads to. The first test hands Locate its own folder list, the second checks the
// list SearchFolders builds, and the third loads through GetBitmapFile and tells the two
// candidates apart by colour. Files come and go between lookups, so the steps of the first and
// third test can't be reordered.
TEST(FileLocator, TheFirstFolderHoldingARegularFileWins) {
  TempFolder a, b, c;
  // Only b is listed with a trailing slash, yet the expected result is the plain joined path.
  std::vector<std::string> folders = {a.Path(), b.Path() + "/", c.Path()};
  auto put = [](const TempFolder& f) { ASSERT_TRUE(pictures::WriteFile(f / "x.tga", {1})); };

  EXPECT_EQ(FileLocator::Locate("x.tga", folders), "");
  // Files appear from the last folder to the first, so each new one has to win over a match that
  // already worked.
  put(c);
  EXPECT_EQ(FileLocator::Locate("x.tga", folders), c / "x.tga");
  put(b);
  EXPECT_EQ(FileLocator::Locate("x.tga", folders), b / "x.tga");
  // A folder of that name is no file, so the search goes on past it.
  ASSERT_TRUE(std::filesystem::create_directory(a / "x.tga"));
  EXPECT_EQ(FileLocator::Locate("x.tga", folders), b / "x.tga");
  // The folder must go first: a file can't be opened for writing under its name.
  std::filesystem::remove(a / "x.tga");
  put(a);
  EXPECT_EQ(FileLocator::Locate("x.tga", folders), a / "x.tga");

  // Absolute names are taken as they are; nothing names nothing.
  EXPECT_EQ(FileLocator::Locate((c / "x.tga").c_str(), {}), c / "x.tga");
  EXPECT_EQ(FileLocator::Locate((c / "y.tga").c_str(), folders), "");
  EXPECT_EQ(FileLocator::Locate("", folders), "");
  EXPECT_EQ(FileLocator::Locate(nullptr, folders), "");
}

TEST(FileLocator, SearchesWorkingDirectoryThenExecutableFolderThenDataFolder) {
  std::vector<std::string> folders = FileLocator::SearchFolders();
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[0], std::filesystem::current_path().string());
  const std::filesystem::path executable =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(folders[1], executable.string());
  // Where an installed program's data lies, whatever its prefix.
  EXPECT_EQ(folders[2], (executable.parent_path() / "share" / "combrix").string());
  EXPECT_EQ(folders[3], FileLocator::DataFolder());
  std::string data = FileLocator::DataFolder();
  // 14 is the length of "/share/combrix"; testing the size first keeps the subtraction from
  // wrapping below zero.
  EXPECT_TRUE(data.size() > 14 && data.compare(data.size() - 14, 14, "/share/combrix") == 0)
      << data;
}

// A one-pixel TGA of a colour.
std::vector<uint8> Dot(uint32 argb) {
  return pictures::Tga(pictures::Picture{1, 1, {argb}}, 32, true, false);
}

TEST(FileLocator, GetBitmapFilePrefersTheWorkingDirectoryToTheExecutableFolder) {
  TempFolder work;
  // The executable's folder is shared by parallel runs, so the process id keeps their files apart.
  std::string name = "locator_probe_" + std::to_string(getpid()) + ".tga";
  std::filesystem::path beside =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
  // A failed ASSERT returns early; the destructor still clears the file away then.
  struct Remove {
    std::filesystem::path path;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } removeBeside{beside};
  ASSERT_TRUE(pictures::WriteFile(beside.string(), Dot(0xFF0000FF)));
  ASSERT_TRUE(pictures::WriteFile(work / name, Dot(0xFFFF0000)));

  // Declared after work, so the old directory is restored before the temporary folder is
  // destroyed.
  pictures::WorkingDirectory here(work.Path());
  std::unique_ptr<BBitmap> first(BTranslationUtils::GetBitmapFile(name.c_str()));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pictures::PixelsOf(*first), std::vector<uint32>{0xFFFF0000});

  std::filesystem::remove(work / name);
  std::unique_ptr<BBitmap> second(BTranslationUtils::GetBitmapFile(name.c_str()));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pictures::PixelsOf(*second), std::vector<uint32>{0xFF0000FF});
}

}  // namespace
