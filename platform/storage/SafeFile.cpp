#include "storage/SafeFile.h"

#include "storage/Entry.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

using storage_private::StatusForErrno;

namespace {

// Keeps ".<leaf>.XXXXXX" within the file system's name limit.
constexpr size_t kLeafPart = 200;

}  // namespace

BSafeFile::BSafeFile(const char* path) : fStatus(B_NO_INIT) { Create(BEntry(path, true)); }

BSafeFile::BSafeFile(const entry_ref* ref) : fStatus(B_NO_INIT) { Create(BEntry(ref, true)); }

BSafeFile::~BSafeFile() { Abandon(); }

void BSafeFile::Create(const BEntry& target) {
  if (target.InitCheck() != B_OK) {
    fStatus = target.InitCheck();
    return;
  }
  struct stat st;
  if (target.GetStat(&st) == B_OK && !S_ISREG(st.st_mode)) {
    fStatus = S_ISDIR(st.st_mode) ? status_t(B_IS_A_DIRECTORY) : status_t(B_NOT_ALLOWED);
    return;
  }
  fTarget = target.PathString();
  const size_t slash = fTarget.rfind('/');
  const std::string directory = slash == 0 ? "/" : fTarget.substr(0, slash);
  const std::string leaf = fTarget.substr(slash + 1, kLeafPart);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; attempt++) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xffffff));
    const std::string candidate = storage_private::JoinPath(directory, "." + leaf + "." + suffix);
    // O_EXCL also refuses a link planted under the name.
    const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fTemporary = candidate;
      fStatus = fFile.Adopt(candidate, fd, B_READ_WRITE);
      return;
    }
    if (errno != EEXIST) {
      fStatus = StatusForErrno(errno);
      return;
    }
  }
  fStatus = B_FILE_EXISTS;
}

status_t BSafeFile::InitCheck() const { return fStatus; }

BNode* BSafeFile::Node() { return &fFile; }

status_t BSafeFile::Fail(status_t status) {
  if (fStatus == B_OK) fStatus = status;
  return status;
}

ssize_t BSafeFile::Check(ssize_t result, size_t size) {
  if (result < 0)
    Fail(static_cast<status_t>(result));
  else if (static_cast<size_t>(result) != size)
    Fail(B_IO_ERROR);
  return result;
}

ssize_t BSafeFile::Read(void* buffer, size_t size) {
  return fStatus == B_OK ? fFile.Read(buffer, size) : fStatus;
}

ssize_t BSafeFile::Write(const void* buffer, size_t size) {
  if (fStatus != B_OK) return fStatus;
  return Check(fFile.Write(buffer, size), size);
}

ssize_t BSafeFile::ReadAt(off_t position, void* buffer, size_t size) {
  return fStatus == B_OK ? fFile.ReadAt(position, buffer, size) : fStatus;
}

ssize_t BSafeFile::WriteAt(off_t position, const void* buffer, size_t size) {
  if (fStatus != B_OK) return fStatus;
  return Check(fFile.WriteAt(position, buffer, size), size);
}

off_t BSafeFile::Seek(off_t position, uint32 seekMode) {
  return fStatus == B_OK ? fFile.Seek(position, seekMode) : fStatus;
}

off_t BSafeFile::Position() const { return fStatus == B_OK ? fFile.Position() : fStatus; }

status_t BSafeFile::GetSize(off_t* size) const {
  return fStatus == B_OK ? fFile.GetSize(size) : fStatus;
}

status_t BSafeFile::SetSize(off_t size) {
  if (fStatus != B_OK) return fStatus;
  status_t status = fFile.SetSize(size);
  return status == B_OK ? B_OK : Fail(status);
}

status_t BSafeFile::Commit() {
  if (fStatus != B_OK || fTemporary.empty()) {
    const status_t status = fTemporary.empty() && fStatus == B_OK ? B_NOT_ALLOWED : fStatus;
    Abandon();
    return status;
  }
  status_t status = B_OK;
  struct stat old;
  if (stat(fTarget.c_str(), &old) == 0) {
    int fd = fFile.Descriptor();
    if (fchmod(fd, old.st_mode & 07777) != 0) status = StatusForErrno(errno);
    // Only a privileged saver can hand the file back to another owner.
    else if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
             fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
      status = StatusForErrno(errno);
  }
  if (status == B_OK) status = fFile.Sync();
  if (status == B_OK && rename(fTemporary.c_str(), fTarget.c_str()) != 0)
    status = StatusForErrno(errno);
  if (status != B_OK) {
    Fail(status);
    Abandon();
    return status;
  }
  fFile.Unset();
  fTemporary.clear();
  fStatus = B_NOT_ALLOWED;  // spent
  // The rename itself is safe on disk once the folder is flushed too.
  const size_t slash = fTarget.rfind('/');
  const std::string directory = slash == 0 ? "/" : fTarget.substr(0, slash);
  const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return B_OK;
}

void BSafeFile::Abandon() {
  fFile.Unset();
  if (!fTemporary.empty()) unlink(fTemporary.c_str());
  fTemporary.clear();
  if (fStatus == B_OK) fStatus = B_CANCELED;
}
