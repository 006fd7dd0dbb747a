/*
 * Runs BFile against real files in a temporary folder and checks both what each call returns and
 * what the disk then holds. The tests go from the open modes through opening, reading, writing,
 * seeking and resizing to failed writes and a file that was never set. Results are mostly
 * confirmed by a separate read of the path, so a wrong return value and wrong bytes show up apart.
 * Within a test the steps often build on the position, size or content the earlier ones left, so
 * their order matters.
 */
#include "storage/Entry.h"
#include "storage/File.h"
#include "storage/StorageDefs.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(File, OpenModesMapBitByBitToLinuxFlags) {
  const struct {
    uint32 mode;
    int flags;
  } cases[] = {
      {B_READ_ONLY, O_RDONLY},
      {B_WRITE_ONLY, O_WRONLY},
      {B_READ_WRITE, O_RDWR},
      {B_READ_ONLY | B_FAIL_IF_EXISTS, O_RDONLY | O_EXCL},
      {B_WRITE_ONLY | B_CREATE_FILE, O_WRONLY | O_CREAT},
      {B_WRITE_ONLY | B_ERASE_FILE, O_WRONLY | O_TRUNC},
      {B_WRITE_ONLY | B_OPEN_AT_END, O_WRONLY | O_APPEND},
      {0x601, O_WRONLY | O_CREAT | O_TRUNC},
      {B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, O_RDWR | O_CREAT | O_EXCL},
      {3, -1},        // no such access mode
      {O_CREAT, -1},  // a host flag is not a mode bit
      {B_READ_ONLY | 0x1000, -1},
  };
  // A mode with one unknown bit is refused as a whole with -1, even when the rest of it is valid.
  // The raw 0x601 row also pins the numeric values of the mode bits.
  for (const auto& c : cases)
    EXPECT_EQ(BFile::OpenFlags(c.mode), c.flags) << std::hex << c.mode;
  // The kit's bits are not the host's: a straight pass-through would fail here.
  EXPECT_NE(BFile::OpenFlags(B_CREATE_FILE), B_CREATE_FILE);
}

TEST(File, OpensExistingAndMissingFiles) {
  stest::TempDir tmp;
  const struct {
    bool exists;
    uint32 mode;
    status_t status;
    std::string contentAfter;  // "<none>": no file
  } cases[] = {
      {true, B_READ_ONLY, B_OK, "old"},
      {false, B_READ_ONLY, B_ENTRY_NOT_FOUND, "<none>"},
      {false, B_WRITE_ONLY, B_ENTRY_NOT_FOUND, "<none>"},
      {false, B_WRITE_ONLY | B_CREATE_FILE, B_OK, ""},
      {true, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "old"},
      {true, B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, B_OK, ""},
      {true, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS, "old"},
      {false, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK, ""},
      {true, 3, B_BAD_VALUE, "old"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each row gets a path of its own, so a file created by one row cannot turn up as existing in
    // a later one.
    const std::string path = tmp / ("f" + std::to_string(n++));
    SCOPED_TRACE(path);
    if (c.exists) stest::WriteFile(path, "old");
    BFile file(path.c_str(), c.mode);
    EXPECT_EQ(file.InitCheck(), c.status);
    // Also run after a refused open: mode 3 and B_FAIL_IF_EXISTS must leave "old" untouched.
    EXPECT_EQ(stest::PathExists(path) ? stest::ReadFile(path) : "<none>", c.contentAfter);
  }

  mkdir((tmp / "dir").c_str(), 0755);
  // Linux itself lets a folder be opened read-only, so this error needs a check beyond a plain
  // open().
  EXPECT_EQ(BFile((tmp / "dir").c_str(), B_READ_ONLY).InitCheck(), B_IS_A_DIRECTORY);
  // A pipe without a writer would leave a reader waiting: refused at once.
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  EXPECT_EQ(BFile((tmp / "fifo").c_str(), B_READ_ONLY).InitCheck(), B_NOT_ALLOWED);

  // New files get 0666 less the umask.
  const mode_t mask = umask(022);
  // The umask belongs to the whole process and counts only at creation, so it is put back straight
  // away. 0666 without the bits of 022 gives 0644.
  BFile created((tmp / "perm").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
  umask(mask);
  mode_t permissions = 0;
  EXPECT_EQ(created.GetPermissions(&permissions), B_OK);
  EXPECT_EQ(permissions, 0644u);
}

TEST(File, ReadsAndWritesRealBytes) {
  stest::TempDir tmp;
  const std::string path = tmp / "data";
  std::vector<char> bytes(100000);
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  for (char& b : bytes)
    b = static_cast<char>(random());
  {
    BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_TRUE(file.IsWritable());
    EXPECT_FALSE(file.IsReadable());
    EXPECT_EQ(file.Write(bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(file.Position(), static_cast<off_t>(bytes.size()));
    EXPECT_EQ(file.Sync(), B_OK);
    char buffer[4];
    EXPECT_LT(file.Read(buffer, sizeof buffer), 0);  // not open for reading
  }
  EXPECT_EQ(stest::ReadFile(path), std::string(bytes.begin(), bytes.end()));

  // Opened without B_ERASE_FILE, so the 100000 bytes written above are still there to read.
  BFile file(path.c_str(), B_READ_WRITE);
  EXPECT_TRUE(file.IsReadable());
  EXPECT_TRUE(file.IsWritable());
  off_t size = 0;
  EXPECT_EQ(file.GetSize(&size), B_OK);
  EXPECT_EQ(size, static_cast<off_t>(bytes.size()));
  std::vector<char> back(bytes.size());
  EXPECT_EQ(file.Read(back.data(), back.size()), static_cast<ssize_t>(back.size()));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(file.Read(back.data(), 10), 0);  // at the end

  EXPECT_EQ(file.WriteAt(10, "HELLO", 5), 5);
  char five[5];
  EXPECT_EQ(file.ReadAt(10, five, 5), 5);
  EXPECT_EQ(std::string(five, 5), "HELLO");
  // Only two bytes remain from there: a read across the end returns the part it got, not an error.
  EXPECT_EQ(file.ReadAt(size - 2, five, 5), 2);
  EXPECT_EQ(file.ReadAt(-1, five, 1), B_BAD_VALUE);
  EXPECT_EQ(file.WriteAt(-1, five, 1), B_BAD_VALUE);

  // The rows run in order on one file, and SEEK_FROM_CURRENT starts where the row before ended: 5,
  // then 5 + 3 = 8, then 99999. From there -100005 would land at -6 and is refused. A position
  // past the end, 100010, is accepted.
  const struct {
    off_t position;
    uint32 mode;
    off_t expected;
  } seeks[] = {
      {5, SEEK_FROM_START, 5},       {3, SEEK_FROM_CURRENT, 8},
      {-1, SEEK_FROM_END, size - 1}, {-size - 5, SEEK_FROM_CURRENT, B_BAD_VALUE},
      {0, 9, B_BAD_VALUE},           {size + 10, SEEK_FROM_START, size + 10},
  };
  for (const auto& s : seeks)
    EXPECT_EQ(file.Seek(s.position, s.mode), s.expected) << s.position << " " << s.mode;

  EXPECT_EQ(file.SetSize(3), B_OK);
  // "HELLO" went to bytes 10 to 14, so the first three still equal the original ones.
  EXPECT_EQ(stest::ReadFile(path), std::string(bytes.begin(), bytes.begin() + 3));
  EXPECT_EQ(file.SetSize(6), B_OK);
  // Growing fills with zero bytes. They are added one char at a time because a "\0\0\0" literal
  // would count as an empty string.
  EXPECT_EQ(stest::ReadFile(path),
            std::string(bytes.begin(), bytes.begin() + 3) + '\0' + '\0' + '\0');
  EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);

  BFile readOnly(path.c_str(), B_READ_ONLY);
  EXPECT_EQ(readOnly.SetSize(0), B_NOT_ALLOWED);
  EXPECT_LT(readOnly.Write("x", 1), 0);
  EXPECT_EQ(stest::ReadFile(path).size(), 6u);
}

TEST(File, AppendModeAndLinks) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "log", "one ");
  symlink("log", (tmp / "link").c_str());
  BFile file((tmp / "link").c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
  ASSERT_EQ(file.InitCheck(), B_OK);
  EXPECT_EQ(file.PathString(), tmp / "log");  // the link is followed
  EXPECT_EQ(file.Seek(0, SEEK_FROM_START), 0);
  // The seek to 0 succeeds, yet the write lands at the end, because append mode moves there before
  // each write.
  EXPECT_EQ(file.Write("two", 3), 3);
  // Linux appends even a positioned write on a file opened with O_APPEND, so the offset could not
  // be honoured.
  EXPECT_EQ(file.WriteAt(0, "X", 1), B_NOT_ALLOWED);
  EXPECT_EQ(stest::ReadFile(tmp / "log"), "one two");
  EXPECT_TRUE(stest::PathExists(tmp / "link"));

  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((tmp / "log").c_str(), &ref), B_OK);
  BFile byRef(&ref, B_READ_ONLY);
  char buffer[16] = {};
  EXPECT_EQ(byRef.Read(buffer, sizeof buffer), 7);
  BEntry entry((tmp / "link").c_str());
  BFile byEntry(&entry, B_READ_ONLY);
  EXPECT_EQ(byEntry.PathString(), tmp / "log");
}

// Readers written for any stream take a file.
ssize_t CopyAll(BDataIO* from, BDataIO* to) {
  // Smaller than the text on purpose: 40 bytes take five full reads and one of 5.
  char buffer[7];
  ssize_t total = 0;
  for (;;) {
    ssize_t n = from->Read(buffer, sizeof buffer);
    // Zero is the end and gives the total; a negative count is an error and is passed on as it is.
    if (n <= 0) return n < 0 ? n : total;
    if (to->Write(buffer, static_cast<size_t>(n)) != n) return B_IO_ERROR;
    total += n;
  }
}

TEST(File, IsADataStream) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "in", "some text that is longer than one buffer");
  BFile in((tmp / "in").c_str(), B_READ_ONLY);
  BFile out((tmp / "out").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
  EXPECT_EQ(CopyAll(&in, &out), 40);
  EXPECT_EQ(stest::ReadFile(tmp / "out"), stest::ReadFile(tmp / "in"));
}

TEST(File, AShortWriteIsAFailure) {
  // /dev/full refuses every byte.
  BFile full("/dev/full", B_WRITE_ONLY);
  ASSERT_EQ(full.InitCheck(), B_OK);
  EXPECT_EQ(full.Write("abc", 3), B_DEVICE_FULL);

  // A file that may not grow past 4096 bytes takes the first 4096 of 10000:
  // the write as a whole failed and says so.
  stest::TempDir tmp;
  std::string bytes(10000, 'z');
  ssize_t written;
  {
    stest::ScopedFileSizeLimit limit(4096);
    BFile file((tmp / "limited").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
    // Kept in a variable so that the checks run after the limit is lifted.
    written = file.Write(bytes.data(), bytes.size());
  }
  EXPECT_EQ(written, B_DEVICE_FULL);
  // The part that fitted stays in the file; the failed write is not rolled back.
  EXPECT_EQ(stest::ReadFile(tmp / "limited").size(), 4096u);

  // A file system that runs out of room.
  stest::ScopedMount small(tmp / "small", "tmpfs", "size=64k");
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // Declared after the mount, so it is destroyed first; a file still open would keep the mount
  // busy.
  BFile file((tmp / "small/big").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
  std::string large(256 * 1024, 'q');
  EXPECT_EQ(file.Write(large.data(), large.size()), B_DEVICE_FULL);
  EXPECT_EQ(file.WriteAt(0, large.data(), large.size()), B_DEVICE_FULL);
}

// Calls that return a count or a position report B_NO_INIT through that same value, so callers
// must test for a negative result.
TEST(File, UnsetFilesRefuseEverything) {
  BFile file;
  char c;
  off_t size;
  EXPECT_EQ(file.InitCheck(), B_NO_INIT);
  EXPECT_EQ(file.Read(&c, 1), B_NO_INIT);
  EXPECT_EQ(file.Write(&c, 1), B_NO_INIT);
  EXPECT_EQ(file.ReadAt(0, &c, 1), B_NO_INIT);
  EXPECT_EQ(file.WriteAt(0, &c, 1), B_NO_INIT);
  EXPECT_EQ(file.Seek(0, SEEK_FROM_START), B_NO_INIT);
  EXPECT_EQ(file.Position(), B_NO_INIT);
  EXPECT_EQ(file.GetSize(&size), B_NO_INIT);
  EXPECT_EQ(file.SetSize(0), B_NO_INIT);
  EXPECT_EQ(file.Sync(), B_NO_INIT);
  EXPECT_FALSE(file.IsReadable());
  EXPECT_FALSE(file.IsWritable());
  // The cast picks the path constructor among those taking a pointer. A failed open keeps its own
  // error instead of B_NO_INIT.
  EXPECT_EQ(BFile(static_cast<const char*>(nullptr), B_READ_ONLY).InitCheck(), B_BAD_VALUE);
}

}  // namespace
