#include "ui/DocumentFile.h"

#include "storage/File.h"

#include <sys/stat.h>

#include <vector>

status_t DocumentFile::Load(const char* path, std::string* bytes, int64 maxSize) {
  if (path == nullptr || bytes == nullptr) return B_BAD_VALUE;
  BFile file(path, B_READ_ONLY);
  const status_t status = file.InitCheck();
  if (status != B_OK) return status;
  // A device or a pipe may keep a read waiting for ever; the descriptor's
  // own record says what was opened.
  struct stat st;
  if (file.GetStat(&st) != B_OK || !S_ISREG(st.st_mode)) return B_NOT_ALLOWED;
  // Read to the end rather than trust the size: the file may grow meanwhile.
  bytes->clear();
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t got = file.Read(chunk.data(), chunk.size());
    if (got < 0) return static_cast<status_t>(got);
    if (got == 0) return B_OK;
    if (static_cast<int64>(bytes->size()) + got > maxSize) return kTooLarge;
    bytes->append(chunk.data(), static_cast<size_t>(got));
  }
}
