#include "storage/SafeFile.h"

#include "storage/Entry.h"
#include "storage/NodeInfo.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/PathResolver.h"
#include "storage/private/SafeFileSteps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

using storage_private::StatusForErrno;

namespace {

// Keeps ".<leaf>.combrix-save-XXXXXX" within the file system's name limit.
constexpr size_t kLeafPart = 200;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

BSafeFile::BSafeFile(const char* path) : fInPlace(false), fStatus(B_NO_INIT) {
  Create(BEntry(path, true));
}

BSafeFile::BSafeFile(const entry_ref* ref) : fInPlace(false), fStatus(B_NO_INIT) {
  Create(BEntry(ref, true));
}

BSafeFile::~BSafeFile() { Abandon(); }

void BSafeFile::Create(const BEntry& target) {
  if (target.InitCheck() != B_OK) {
    fStatus = target.InitCheck();
    return;
  }
  struct stat st;
  const bool exists = target.GetStat(&st) == B_OK;
  if (exists && !S_ISREG(st.st_mode)) {
    fStatus = S_ISDIR(st.st_mode) ? status_t(B_IS_A_DIRECTORY) : status_t(B_NOT_ALLOWED);
    return;
  }
  fTarget = target.PathString();
  const std::string directory = DirectoryOf(fTarget);
  const std::string prefix =
      safe_file::TemporaryPrefix(fTarget.substr(fTarget.rfind('/') + 1, kLeafPart));
  if (exists && (fStatus = safe_file::CheckWritable(fTarget, st)) != B_OK) return;
  safe_file::RemoveStale(directory, prefix);
  // A new file in its place would part the document from its other links.
  if (exists && st.st_nlink > 1) {
    fInPlace = true;
    fStatus = B_OK;
    return;
  }
  fStatus = CreateTemporary(directory, prefix);
  if (!exists) return;
  if (fStatus == B_OK && KeepIdentity(st) == B_OK) return;
  // A folder that takes no new file, or a new file that cannot be made the
  // document's own: the document is written where it is.
  if (fStatus == B_OK || fStatus == B_PERMISSION_DENIED) {
    DropTemporary();
    fInPlace = true;
    fStatus = B_OK;
  }
}

status_t BSafeFile::CreateTemporary(const std::string& directory, const std::string& prefix) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; attempt++) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xffffff));
    const std::string candidate = storage_private::JoinPath(directory, prefix + suffix);
    // O_EXCL also refuses a link planted under the name.
    const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return StatusForErrno(errno);
    }
    // The lock tells other saves that this file is alive. One of them may
    // have taken the file for stale just before it was locked: then the
    // name is gone, and another one is tried.
    struct stat opened;
    struct stat named;
    if (flock(fd, LOCK_EX) != 0 || fstat(fd, &opened) != 0 ||
        lstat(candidate.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
      close(fd);
      continue;
    }
    fTemporary = candidate;
    return fFile.Adopt(candidate, fd, B_READ_WRITE);
  }
  return B_FILE_EXISTS;
}

status_t BSafeFile::KeepIdentity(const struct stat& target) {
  const int fd = fFile.Descriptor();
  struct stat made;
  if (fstat(fd, &made) != 0) return StatusForErrno(errno);
  // Owner first: a change of owner clears the set-id bits that the mode
  // then gives back.
  if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
      fchown(fd, target.st_uid, target.st_gid) != 0)
    return StatusForErrno(errno);
  if (fchmod(fd, target.st_mode & 07777) != 0) return StatusForErrno(errno);
  return safe_file::CopyAttributes(fTarget, fd);
}

void BSafeFile::DropTemporary() {
  fFile.Unset();
  if (!fTemporary.empty()) unlink(fTemporary.c_str());
  fTemporary.clear();
}

status_t BSafeFile::InitCheck() const { return fStatus; }

bool BSafeFile::WritesInPlace() const { return fInPlace; }

void BSafeFile::SetType(const char* mimeType) { fType = mimeType != nullptr ? mimeType : ""; }

BPositionIO* BSafeFile::Stream() {
  if (fInPlace) return &fMemory;
  return &fFile;
}

const BPositionIO* BSafeFile::Stream() const {
  if (fInPlace) return &fMemory;
  return &fFile;
}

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
  return fStatus == B_OK ? Stream()->Read(buffer, size) : fStatus;
}

ssize_t BSafeFile::Write(const void* buffer, size_t size) {
  if (fStatus != B_OK) return fStatus;
  return Check(Stream()->Write(buffer, size), size);
}

ssize_t BSafeFile::ReadAt(off_t position, void* buffer, size_t size) {
  return fStatus == B_OK ? Stream()->ReadAt(position, buffer, size) : fStatus;
}

ssize_t BSafeFile::WriteAt(off_t position, const void* buffer, size_t size) {
  if (fStatus != B_OK) return fStatus;
  return Check(Stream()->WriteAt(position, buffer, size), size);
}

off_t BSafeFile::Seek(off_t position, uint32 seekMode) {
  return fStatus == B_OK ? Stream()->Seek(position, seekMode) : fStatus;
}

off_t BSafeFile::Position() const { return fStatus == B_OK ? Stream()->Position() : fStatus; }

status_t BSafeFile::GetSize(off_t* size) const {
  return fStatus == B_OK ? Stream()->GetSize(size) : fStatus;
}

status_t BSafeFile::SetSize(off_t size) {
  if (fStatus != B_OK) return fStatus;
  status_t status = Stream()->SetSize(size);
  return status == B_OK ? B_OK : Fail(status);
}

status_t BSafeFile::Commit() {
  if (fStatus != B_OK || (fTemporary.empty() && !fInPlace)) {
    const status_t status = fStatus == B_OK ? status_t(B_NOT_ALLOWED) : fStatus;
    Abandon();
    return status;
  }
  const status_t status = fInPlace ? CommitInPlace() : CommitReplacing();
  if (status != B_OK) Fail(status);
  Abandon();
  fStatus = B_NOT_ALLOWED;  // spent
  return status;
}

status_t BSafeFile::CommitReplacing() {
  if (!fType.empty()) BNodeInfo(&fFile).SetType(fType.c_str());
  status_t status = fFile.Sync();
  if (status == B_OK && rename(fTemporary.c_str(), fTarget.c_str()) != 0)
    status = StatusForErrno(errno);
  if (status != B_OK) return status;
  fTemporary.clear();  // it is the document now
  fFile.Unset();
  // The rename itself is safe on disk once the folder is flushed too.
  const int dirFd = open(DirectoryOf(fTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return B_OK;
}

status_t BSafeFile::CommitInPlace() {
  const int fd = open(fTarget.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return StatusForErrno(errno);
  BFile file;
  status_t status = file.Adopt(fTarget, fd, B_WRITE_ONLY);
  if (status != B_OK) return status;
  struct stat st;
  if (fstat(fd, &st) != 0) return StatusForErrno(errno);
  if (!S_ISREG(st.st_mode)) return B_NOT_ALLOWED;
  const size_t size = fMemory.BufferLength();
  // Nothing of the old file is touched until all the room is there.
  status = safe_file::Reserve(fd, st, size);
  if (status != B_OK) return status;
  if (size > 0) {
    const ssize_t written = file.WriteAt(0, fMemory.Buffer(), size);
    if (written < 0) return static_cast<status_t>(written);
  }
  status = file.SetSize(static_cast<off_t>(size));
  if (status != B_OK) return status;
  if (!fType.empty()) BNodeInfo(&file).SetType(fType.c_str());
  return file.Sync();
}

void BSafeFile::Abandon() {
  DropTemporary();
  fMemory.SetSize(0);
  if (fStatus == B_OK) fStatus = B_CANCELED;
}
