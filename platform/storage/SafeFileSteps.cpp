#include "storage/private/SafeFileSteps.h"

#include "storage/private/ErrnoStatus.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

using storage_private::StatusForErrno;

namespace safe_file {

namespace {

constexpr size_t kSuffixLength = 6;

bool SameNode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names of the attributes of `path`, or an error.
status_t AttributeNames(const std::string& path, std::vector<std::string>* names) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? B_OK : StatusForErrno(errno);
    if (size == 0) return B_OK;
    list.resize(static_cast<size_t>(size));
    const ssize_t got = llistxattr(path.c_str(), list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return StatusForErrno(errno);  // grew meanwhile: ask again
  }
  for (size_t at = 0; at < list.size();) {
    const size_t length = strnlen(list.data() + at, list.size() - at);
    if (length > 0) names->emplace_back(list.data() + at, length);
    at += length + 1;
  }
  return B_OK;
}

}  // namespace

std::string TemporaryPrefix(const std::string& leaf) { return "." + leaf + ".combrix-save-"; }

status_t CheckWritable(const std::string& path, const struct stat& st) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return StatusForErrno(errno);
  if ((st.st_mode & 0222) == 0) return B_PERMISSION_DENIED;
  return B_OK;
}

void RemoveStale(const std::string& directory, const std::string& prefix) {
  DIR* folder = opendir(directory.c_str());
  if (folder == nullptr) return;
  const int folderFd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const char* name = entry->d_name;
    if (std::strlen(name) != prefix.size() + kSuffixLength ||
        std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
      continue;
    const int fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened;
    struct stat named;
    // Only a lone regular file that no save holds, and still under that
    // name: a save that just renamed its file over the document has let go
    // of the name.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameNode(opened, named))
      unlinkat(folderFd, name, 0);
    close(fd);
  }
  closedir(folder);
}

status_t CopyAttributes(const std::string& from, int to) {
  std::vector<std::string> names;
  status_t status = AttributeNames(from, &names);
  if (status != B_OK) return status;
  std::vector<char> value;
  for (const std::string& name : names) {
    const ssize_t size = lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return StatusForErrno(errno);
    value.resize(static_cast<size_t>(size));
    const ssize_t got = lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0) return StatusForErrno(errno);
    if (fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0) != 0)
      return StatusForErrno(errno);
  }
  return B_OK;
}

status_t Reserve(int fd, const struct stat& st, size_t size) {
  if (size == 0) return B_OK;
  // The process's own size limit is not checked by a reservation that keeps
  // the size.
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur)
    return B_DEVICE_FULL;
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return B_OK;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return StatusForErrno(errno);
  // Without reservations, the blocks the file holds are all it can count on;
  // beyond them it grows first, leaving every byte it holds as it is, and
  // goes back to its size if that fails.
  if (static_cast<off_t>(size) <= static_cast<off_t>(st.st_blocks) * 512) return B_OK;
  const int error = posix_fallocate(fd, 0, static_cast<off_t>(size));
  if (error == 0) return B_OK;
  if (ftruncate(fd, st.st_size) != 0) return StatusForErrno(errno);
  return StatusForErrno(error);
}

}  // namespace safe_file
