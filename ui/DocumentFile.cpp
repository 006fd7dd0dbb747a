#include "ui/DocumentFile.h"

#include "storage/File.h"
#include "storage/SafeFile.h"
#include "storage/StorageDefs.h"

#include <vector>

status_t DocumentFile::Load(const char* path, std::string* bytes, int64 maxSize) {
  if (path == nullptr || bytes == nullptr) return B_BAD_VALUE;
  BFile file(path, B_READ_ONLY);
  const status_t status = file.InitCheck();
  if (status != B_OK) return status;
  // Read to the end rather than trust the size: the file may grow meanwhile,
  // or be no regular file at all.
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

status_t DocumentFile::Save(const char* path, const void* bytes, size_t size,
                            const char* mimeType) {
  if (path == nullptr || (bytes == nullptr && size > 0)) return B_BAD_VALUE;
  BSafeFile out(path);
  status_t status = out.InitCheck();
  if (status != B_OK) return status;
  if (size > 0) {
    const ssize_t written = out.Write(bytes, size);
    if (written < 0) return static_cast<status_t>(written);
    if (static_cast<size_t>(written) != size) return B_IO_ERROR;
  }
  out.SetType(mimeType);
  return out.Commit();
}
