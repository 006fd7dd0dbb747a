/*
 * Resolves a path, a ref, or a directory with a relative path into a parent directory, a leaf name
 * and an entry_ref, and runs file operations on the joined path. The SetTo() forms narrow down to
 * the path form and then to SetToResolved(), which fills the fields. While fStatus is not B_OK,
 * the getters, Remove() and Rename() refuse. Nothing is held open, so what a name refers to can
 * change between two calls.
 */
#include "storage/Entry.h"

#include "storage/Directory.h"
#include "storage/Path.h"
#include "storage/StorageDefs.h"
#include "storage/private/EntryRefTable.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/PathResolver.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using storage_private::StatusForErrno;

BEntry::BEntry() : fStatus(B_NO_INIT) {}

BEntry::BEntry(const char* path, bool traverse) : fStatus(B_NO_INIT) { SetTo(path, traverse); }

BEntry::BEntry(const entry_ref* ref, bool traverse) : fStatus(B_NO_INIT) { SetTo(ref, traverse); }

BEntry::BEntry(const BDirectory* directory, const char* path, bool traverse) : fStatus(B_NO_INIT) {
  SetTo(directory, path, traverse);
}

BEntry::BEntry(const BEntry& other) = default;
BEntry& BEntry::operator=(const BEntry& other) = default;
BEntry::~BEntry() = default;

// `path` must not point into this entry's own strings, because Unset() clears them before it is
// read.
status_t BEntry::SetTo(const char* path, bool traverse) {
  Unset();
  std::string directory;
  std::string leaf;
  status_t status = storage_private::ResolveEntry(path, traverse, &directory, &leaf);
  if (status != B_OK) return fStatus = status;
  return SetToResolved(directory, leaf);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse) {
  Unset();
  if (ref == nullptr) return fStatus = B_BAD_VALUE;
  std::string path;
  status_t status = EntryRefTable::PathForRef(*ref, &path);
  if (status != B_OK) return fStatus = status;
  return SetTo(path.c_str(), traverse);
}

status_t BEntry::SetTo(const BDirectory* directory, const char* path, bool traverse) {
  Unset();
  // An absolute path wins, even with a null or uninitialised directory.
  if (path != nullptr && path[0] == '/') return SetTo(path, traverse);
  if (directory == nullptr || directory->InitCheck() != B_OK) return fStatus = B_BAD_VALUE;
  if (path == nullptr || path[0] == '\0') return SetTo(directory->PathString().c_str(), traverse);
  return SetTo(storage_private::JoinPath(directory->PathString(), path).c_str(), traverse);
}

status_t BEntry::SetToResolved(const std::string& directory, const std::string& leaf) {
  status_t status = EntryRefTable::MakeRef(directory, leaf, &fRef);
  if (status != B_OK) return fStatus = status;
  fDirectory = directory;
  fPath = storage_private::JoinPath(directory, leaf);
  return fStatus = B_OK;
}

void BEntry::Unset() {
  fDirectory.clear();
  fPath.clear();
  fRef = entry_ref();
  fStatus = B_NO_INIT;
}

status_t BEntry::InitCheck() const { return fStatus; }

bool BEntry::Exists() const {
  struct stat st;
  // Any failure of lstat() counts as absence, including a parent that may not be searched. A link
  // with a missing target exists.
  return GetStat(&st) == B_OK;
}

status_t BEntry::GetStat(struct stat* st) const {
  if (st == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  if (lstat(fPath.c_str(), st) != 0) return StatusForErrno(errno);
  return B_OK;
}

status_t BEntry::GetRef(entry_ref* ref) const {
  if (ref == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  *ref = fRef;
  return B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
  if (path == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  return path->SetTo(fPath.c_str());
}

status_t BEntry::GetName(char* buffer) const {
  if (buffer == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  // The root has no name in a parent; its ref carries a single dot and is shown as a slash.
  const char* name = std::strcmp(fRef.name, ".") == 0 ? "/" : fRef.name;
  // strncpy() fills the rest of the buffer with zeros, so even a short name needs the full
  // B_FILE_NAME_LENGTH bytes.
  std::strncpy(buffer, name, B_FILE_NAME_LENGTH - 1);
  buffer[B_FILE_NAME_LENGTH - 1] = '\0';
  return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const {
  if (parent == nullptr) return B_BAD_VALUE;
  status_t status = fStatus != B_OK ? B_NO_INIT : B_OK;
  if (status == B_OK && std::strcmp(fRef.name, ".") == 0) status = B_ENTRY_NOT_FOUND;
  if (status != B_OK) {
    parent->Unset();
    return status;
  }
  const std::string directory = fDirectory;  // `parent` may be this entry
  return parent->SetTo(directory.c_str());
}

status_t BEntry::GetParent(BDirectory* parent) const {
  if (parent == nullptr) return B_BAD_VALUE;
  BEntry entry;
  status_t status = GetParent(&entry);
  if (status != B_OK) {
    parent->Unset();
    return status;
  }
  return parent->SetTo(&entry);
}

status_t BEntry::Remove() {
  struct stat st;
  status_t status = GetStat(&st);
  if (status != B_OK) return status;
  // The type is that of the entry itself, so a link to a directory is unlinked and its target left
  // alone. The entry stays set and still names the now empty place.
  const int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
  return result == 0 ? B_OK : StatusForErrno(errno);
}

status_t BEntry::Rename(const char* path, bool clobber) {
  if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  // For the entry /a/b, the path c gives /a/c, whatever the working directory is.
  const std::string wanted = path[0] == '/' ? path : storage_private::JoinPath(fDirectory, path);
  std::string directory;
  std::string leaf;
  status_t status = storage_private::ResolveEntry(wanted.c_str(), false, &directory, &leaf);
  if (status != B_OK) return status;
  const std::string target = storage_private::JoinPath(directory, leaf);
  int result;
  if (clobber) {
    result = rename(fPath.c_str(), target.c_str());
  } else {
    result = renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    // EINVAL also comes from moving a directory beneath itself; the plain rename() below then
    // fails the same way and reports it.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // The file system cannot refuse atomically; check first instead.
      struct stat st;
      if (lstat(target.c_str(), &st) == 0) return B_FILE_EXISTS;
      result = rename(fPath.c_str(), target.c_str());
    }
  }
  if (result != 0) return StatusForErrno(errno);
  // The ref is made anew from the resolved target, so the entry names the new place; a failure
  // here comes after the file has moved.
  return SetToResolved(directory, leaf);
}

bool BEntry::operator==(const BEntry& other) const {
  // Two uninitialised entries are equal, whatever their errors; one of them alone never equals an
  // initialised one.
  if (fStatus != B_OK || other.fStatus != B_OK) return fStatus != B_OK && other.fStatus != B_OK;
  return fRef == other.fRef;
}
