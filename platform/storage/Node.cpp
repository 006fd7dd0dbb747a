/*
 * Keeps a node as a path plus an optional descriptor, and reads and changes its attributes through
 * the extended attribute calls. The SetTo() variants turn their argument into an entry, check that
 * it exists and store its path without opening it; derived classes can hand over a descriptor
 * through SetToOpened(). Later calls use the descriptor if there is one, otherwise the path in the
 * forms that don't follow a link at the leaf. They answer B_NO_INIT until a SetTo() has succeeded.
 */
#include "storage/Node.h"

#include "storage/Directory.h"
#include "storage/Entry.h"
#include "storage/private/ErrnoStatus.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

using storage_private::StatusForErrno;

namespace {

constexpr size_t kXattrNameMax = 255;

bool AttrName(const char* name, std::string* full) {
  if (name == nullptr || name[0] == '\0') return false;
  *full = std::string("user.") + name;
  return full->size() <= kXattrNameMax;
}

// ENODATA means this attribute is missing, ENOTSUP that the file system keeps none; readers and
// removals treat both as absence.
bool NoAttributes(int error) { return error == ENODATA || error == ENOTSUP; }

}  // namespace

BNode::BNode() : fFd(-1), fStatus(B_NO_INIT) {}

// fFd has to be -1 before SetTo() runs, because Unset() closes any descriptor that isn't negative.
BNode::BNode(const char* path) : fFd(-1), fStatus(B_NO_INIT) { SetTo(path); }

BNode::BNode(const entry_ref* ref) : fFd(-1), fStatus(B_NO_INIT) { SetTo(ref); }

BNode::BNode(const BEntry* entry) : fFd(-1), fStatus(B_NO_INIT) { SetTo(entry); }

BNode::BNode(const BDirectory* directory, const char* path) : fFd(-1), fStatus(B_NO_INIT) {
  SetTo(directory, path);
}

BNode::~BNode() {
  if (fFd >= 0) close(fFd);
}

status_t BNode::SetTo(const char* path) { return SetToEntry(BEntry(path)); }

status_t BNode::SetTo(const entry_ref* ref) { return SetToEntry(BEntry(ref)); }

status_t BNode::SetTo(const BEntry* entry) {
  if (entry == nullptr) {
    // Even a null entry lets go of the previous node, so no old path or descriptor outlives a
    // failed call.
    Unset();
    return fStatus = B_BAD_VALUE;
  }
  return SetToEntry(*entry);
}

status_t BNode::SetTo(const BDirectory* directory, const char* path) {
  return SetToEntry(BEntry(directory, path));
}

status_t BNode::SetToEntry(const BEntry& entry) {
  Unset();
  if (entry.InitCheck() != B_OK) return fStatus = entry.InitCheck();
  struct stat st;
  // An entry can be valid while nothing exists under its name, so the stat record is asked for
  // just to prove the node is there.
  status_t status = entry.GetStat(&st);
  if (status != B_OK) return fStatus = status;
  return SetToOpened(entry.PathString(), -1);
}

status_t BNode::SetToOpened(const std::string& path, int fd) {
  // Unset() closes the former descriptor and empties fPath, so path must not be a reference to
  // fPath itself. From here on the node owns fd and closes it in Unset() or the destructor.
  Unset();
  fPath = path;
  fFd = fd;
  return fStatus = B_OK;
}

status_t BNode::SetStatus(status_t status) { return fStatus = status; }

void BNode::Unset() {
  if (fFd >= 0) close(fFd);
  fFd = -1;
  fPath.clear();
  fStatus = B_NO_INIT;
}

status_t BNode::InitCheck() const { return fStatus; }

status_t BNode::GetStat(struct stat* st) const {
  if (st == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  const int result = fFd >= 0 ? fstat(fFd, st) : lstat(fPath.c_str(), st);
  return result == 0 ? B_OK : StatusForErrno(errno);
}

status_t BNode::ReadAttrString(const char* name, std::string* value) const {
  if (value == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  std::string full;
  if (!AttrName(name, &full)) return B_BAD_VALUE;
  // The value may change between asking its size and reading it.
  for (int attempt = 0; attempt < 8; attempt++) {
    // A zero length asks only for the value's size.
    ssize_t size = fFd >= 0 ? fgetxattr(fFd, full.c_str(), nullptr, 0)
                            : lgetxattr(fPath.c_str(), full.c_str(), nullptr, 0);
    if (size < 0) return NoAttributes(errno) ? B_ENTRY_NOT_FOUND : StatusForErrno(errno);
    // The extra byte keeps the buffer from being empty: for an empty value, a second call with
    // length 0 would again be a size query. It also leaves room if the value grows by one byte.
    std::vector<char> bytes(static_cast<size_t>(size) + 1);
    size = fFd >= 0 ? fgetxattr(fFd, full.c_str(), bytes.data(), bytes.size())
                    : lgetxattr(fPath.c_str(), full.c_str(), bytes.data(), bytes.size());
    if (size >= 0) {
      value->assign(bytes.data(), static_cast<size_t>(size));
      return B_OK;
    }
    // ERANGE means the value outgrew the buffer since its size was asked, so the loop asks again;
    // after eight such rounds the caller gets B_BUSY.
    if (errno != ERANGE) return NoAttributes(errno) ? B_ENTRY_NOT_FOUND : StatusForErrno(errno);
  }
  return B_BUSY;
}

ssize_t BNode::ReadAttr(const char* name, type_code /*type*/, off_t offset, void* buffer,
                        size_t length) const {
  if (buffer == nullptr || offset < 0) return B_BAD_VALUE;
  std::string value;
  status_t status = ReadAttrString(name, &value);
  if (status != B_OK) return status;
  if (static_cast<uint64>(offset) >= value.size()) return 0;
  // For a 10-byte value, offset 8 and length 5 give min(5, 2), so 2 bytes are copied; offset 10
  // has already returned 0.
  const size_t count = std::min(length, value.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, value.data() + offset, count);
  return static_cast<ssize_t>(count);
}

ssize_t BNode::WriteAttr(const char* name, type_code /*type*/, off_t offset, const void* buffer,
                         size_t length) {
  if (fStatus != B_OK) return B_NO_INIT;
  std::string full;
  // A null buffer is accepted with length 0, which at offset 0 stores an empty value. The upper
  // limit is there because the count is returned as a signed ssize_t.
  if ((buffer == nullptr && length > 0) || offset < 0 || !AttrName(name, &full) ||
      length > SSIZE_MAX)
    return B_BAD_VALUE;
  std::string value;
  if (offset > 0) {
    status_t status = ReadAttrString(name, &value);
    if (status != B_OK && status != B_ENTRY_NOT_FOUND) return status;
    // An attribute is set in one piece, so the kept part is rebuilt first. Writing "XY" at offset
    // 2 over "abcdef" leaves "abXY"; at offset 4 over "ab" it puts two zero bytes between. A
    // missing attribute counts as empty.
    value.resize(static_cast<size_t>(offset), '\0');
  }
  value.append(static_cast<const char*>(buffer), length);
  const int result = fFd >= 0
                         ? fsetxattr(fFd, full.c_str(), value.data(), value.size(), 0)
                         : lsetxattr(fPath.c_str(), full.c_str(), value.data(), value.size(), 0);
  if (result == 0) return static_cast<ssize_t>(length);
  // Saved at once, since IsSymLink() may make system calls that overwrite errno.
  const int error = errno;
  // Linux refuses user attributes on links with EPERM.
  if (error == ENOTSUP || (error == EPERM && IsSymLink())) return B_UNSUPPORTED;
  return StatusForErrno(error);
}

status_t BNode::RemoveAttr(const char* name) {
  if (fStatus != B_OK) return B_NO_INIT;
  std::string full;
  if (!AttrName(name, &full)) return B_BAD_VALUE;
  const int result =
      fFd >= 0 ? fremovexattr(fFd, full.c_str()) : lremovexattr(fPath.c_str(), full.c_str());
  if (result == 0) return B_OK;
  const int error = errno;
  // A link can't hold user attributes, so EPERM on one means there is nothing to remove; on other
  // nodes it is reported as an error.
  if (NoAttributes(error) || (error == EPERM && IsSymLink())) return B_ENTRY_NOT_FOUND;
  return StatusForErrno(error);
}
