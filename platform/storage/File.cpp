/*
 * Opens a path and reads, writes, seeks and resizes through its descriptor. Each SetTo() with
 * something to open makes a BEntry that follows links and passes it to Open(), which closes the
 * old file, opens and checks the new one, and hands the descriptor to the BNode part through
 * SetToOpened(). fMode keeps the open mode for later questions about access. Errors come back in
 * place of counts and positions, so a result must be checked before it is used as one.
 */
#include "storage/File.h"

#include "storage/Entry.h"
#include "storage/private/ErrnoStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using storage_private::StatusForErrno;

namespace {

constexpr uint32 kKnownModeBits =
    B_ACCESS_MODE_MASK | B_FAIL_IF_EXISTS | B_CREATE_FILE | B_ERASE_FILE | B_OPEN_AT_END;

}  // namespace

BFile::BFile() : fMode(0) {}

// A constructor cannot return the status of SetTo(); InitCheck() tells whether the file was
// opened.
BFile::BFile(const char* path, uint32 openMode) : fMode(0) { SetTo(path, openMode); }

BFile::BFile(const entry_ref* ref, uint32 openMode) : fMode(0) { SetTo(ref, openMode); }

BFile::BFile(const BEntry* entry, uint32 openMode) : fMode(0) { SetTo(entry, openMode); }

BFile::BFile(const BDirectory* directory, const char* path, uint32 openMode) : fMode(0) {
  SetTo(directory, path, openMode);
}

BFile::~BFile() = default;

int BFile::OpenFlags(uint32 openMode) {
  // One unknown bit refuses the whole mode; it is not silently dropped.
  if ((openMode & ~kKnownModeBits) != 0) return -1;
  int flags;
  switch (openMode & B_ACCESS_MODE_MASK) {
    case B_READ_ONLY:
      flags = O_RDONLY;
      break;
    case B_WRITE_ONLY:
      flags = O_WRONLY;
      break;
    case B_READ_WRITE:
      flags = O_RDWR;
      break;
    default:
      return -1;
  }
  // For example, B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE gives O_RDWR | O_CREAT | O_TRUNC.
  if (openMode & B_FAIL_IF_EXISTS) flags |= O_EXCL;
  if (openMode & B_CREATE_FILE) flags |= O_CREAT;
  if (openMode & B_ERASE_FILE) flags |= O_TRUNC;
  if (openMode & B_OPEN_AT_END) flags |= O_APPEND;
  return flags;
}

status_t BFile::SetTo(const char* path, uint32 openMode) {
  return Open(BEntry(path, true), openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode) {
  return Open(BEntry(ref, true), openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode) {
  if (entry == nullptr) {
    // A null entry still closes the file held so far, just as a failure inside Open() does.
    Unset();
    return SetStatus(B_BAD_VALUE);
  }
  // The entry is built again from its path with link following on, so an entry that stands for a
  // link opens the link's target.
  return Open(BEntry(entry->PathString().c_str(), true), openMode);
}

status_t BFile::SetTo(const BDirectory* directory, const char* path, uint32 openMode) {
  return Open(BEntry(directory, path, true), openMode);
}

status_t BFile::Open(const BEntry& entry, uint32 openMode) {
  // The old file is closed before anything is checked, so a failed open leaves the object without
  // a file.
  Unset();
  if (entry.InitCheck() != B_OK) return SetStatus(entry.InitCheck());
  const int flags = OpenFlags(openMode);
  if (flags < 0) return SetStatus(B_BAD_VALUE);
  // Non-blocking only while opening: a pipe without a writer would wait.
  // A terminal never becomes the process's own: its hang-up would end it.
  int fd = open(entry.PathString().c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return SetStatus(StatusForErrno(errno));
  struct stat st;
  status_t status = B_OK;
  // The type is asked of the descriptor, not of the path, so the answer is about the very file
  // that was opened.
  if (fstat(fd, &st) != 0)
    status = StatusForErrno(errno);
  else if (S_ISDIR(st.st_mode))
    status = B_IS_A_DIRECTORY;
  else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
    status = B_NOT_ALLOWED;
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    status = StatusForErrno(errno);
  if (status != B_OK) {
    // The BNode part does not hold the descriptor yet, so it would leak if it were not closed
    // here.
    close(fd);
    return SetStatus(status);
  }
  status = SetToOpened(entry.PathString(), fd);
  fMode = openMode;
  return status;
}

// Does the last step of Open() without its checks: the caller must pass an open descriptor whose
// access matches openMode.
status_t BFile::Adopt(const std::string& path, int fd, uint32 openMode) {
  status_t status = SetToOpened(path, fd);
  fMode = openMode;
  return status;
}

void BFile::Unset() {
  BNode::Unset();
  fMode = 0;
}

bool BFile::IsReadable() const {
  // The access bits count only together with InitCheck(), since after Unset() the mode is 0 and
  // describes no file.
  const uint32 access = fMode & B_ACCESS_MODE_MASK;
  return InitCheck() == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const {
  const uint32 access = fMode & B_ACCESS_MODE_MASK;
  return InitCheck() == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t BFile::Read(void* buffer, size_t size) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  if (buffer == nullptr) return B_BAD_VALUE;
  ssize_t result;
  do {
    // A signal that arrives before any data only repeats the call. The result may be less than
    // size, and 0 means the end of the file.
    result = read(Descriptor(), buffer, size);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? StatusForErrno(errno) : result;
}

ssize_t BFile::Write(const void* buffer, size_t size) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  // The count is returned as a signed ssize_t, which could not express a larger size.
  if (buffer == nullptr || size > SSIZE_MAX) return B_BAD_VALUE;
  const char* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < size) {
    // Each pass continues behind the bytes already taken: if 4 of 10 were written, the next pass
    // offers 6 from offset 4. After an error, the bytes of earlier passes stay in the file.
    const ssize_t result = write(Descriptor(), bytes + done, size - done);
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return StatusForErrno(errno);
    // Without this, a write that takes nothing would repeat for ever.
    if (result == 0) return B_IO_ERROR;
    done += static_cast<size_t>(result);
  }
  return static_cast<ssize_t>(done);
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  if (buffer == nullptr || position < 0) return B_BAD_VALUE;
  ssize_t result;
  do {
    // pread() leaves the file position alone, so this does not disturb a sequence of Read() calls.
    result = pread(Descriptor(), buffer, size, position);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? StatusForErrno(errno) : result;
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  if (buffer == nullptr || position < 0 || size > SSIZE_MAX) return B_BAD_VALUE;
  if (fMode & B_OPEN_AT_END) return B_NOT_ALLOWED;
  const char* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < size) {
    // The position advances with the count: a write at 100 that has stored 4 bytes goes on at 104.
    const ssize_t result =
        pwrite(Descriptor(), bytes + done, size - done, position + static_cast<off_t>(done));
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return StatusForErrno(errno);
    if (result == 0) return B_IO_ERROR;
    done += static_cast<size_t>(result);
  }
  return static_cast<ssize_t>(done);
}

off_t BFile::Seek(off_t position, uint32 seekMode) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  int whence;
  switch (seekMode) {
    case SEEK_FROM_START:
      whence = SEEK_SET;
      break;
    case SEEK_FROM_CURRENT:
      whence = SEEK_CUR;
      break;
    case SEEK_FROM_END:
      whence = SEEK_END;
      break;
    default:
      return B_BAD_VALUE;
  }
  // The new position may lie beyond the end; the file grows only when something is written there.
  const off_t result = lseek(Descriptor(), position, whence);
  return result < 0 ? StatusForErrno(errno) : result;
}

off_t BFile::Position() const {
  if (InitCheck() != B_OK) return B_NO_INIT;
  // Seeking by 0 from the current place reports the position without moving it.
  const off_t result = lseek(Descriptor(), 0, SEEK_CUR);
  return result < 0 ? StatusForErrno(errno) : result;
}

status_t BFile::GetSize(off_t* size) const {
  if (size == nullptr) return B_BAD_VALUE;
  struct stat st;
  status_t status = GetStat(&st);
  // On failure the caller's value is left as it was.
  if (status == B_OK) *size = st.st_size;
  return status;
}

status_t BFile::SetSize(off_t size) {
  if (InitCheck() != B_OK) return B_NO_INIT;
  if (size < 0) return B_BAD_VALUE;
  // Tested here so that a file opened only for reading gives this status, not whatever errno
  // ftruncate() would set.
  if (!IsWritable()) return B_NOT_ALLOWED;
  // The file position does not move, so after shrinking it may lie beyond the new end.
  return ftruncate(Descriptor(), size) == 0 ? B_OK : StatusForErrno(errno);
}

status_t BFile::Sync() {
  if (InitCheck() != B_OK) return B_NO_INIT;
  return fsync(Descriptor()) == 0 ? B_OK : StatusForErrno(errno);
}
