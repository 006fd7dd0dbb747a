/*
 * Opens a directory, walks its entries, and looks up or creates things below it. The SetTo() forms
 * turn their argument into a link-following BEntry and hand it to Open(), which obtains two
 * descriptors: one for the BNode base and one for the listing stream. GetNextEntry(), GetNextRef()
 * and CountEntries() share that stream's single position through NextName(), so they advance or
 * reset one another. Lookups and creation go by path instead.
 */
#include "storage/Directory.h"

#include "storage/Entry.h"
#include "storage/File.h"
#include "storage/private/EntryRefTable.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using storage_private::StatusForErrno;

namespace {

// Devices, sockets and pipes count as files here, since only directories and links have a flavour
// of their own.
int32 FlavorOf(mode_t mode) {
  if (S_ISDIR(mode)) return B_DIRECTORY_NODE;
  if (S_ISLNK(mode)) return B_SYMLINK_NODE;
  return B_FILE_NODE;
}

}  // namespace

BDirectory::BDirectory() : fDir(nullptr), fDevice(-1), fInode(-1) {}

BDirectory::BDirectory(const char* path) : fDir(nullptr), fDevice(-1), fInode(-1) { SetTo(path); }

BDirectory::BDirectory(const entry_ref* ref) : fDir(nullptr), fDevice(-1), fInode(-1) {
  SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry) : fDir(nullptr), fDevice(-1), fInode(-1) {
  SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* directory, const char* path)
    : fDir(nullptr), fDevice(-1), fInode(-1) {
  SetTo(directory, path);
}

BDirectory::~BDirectory() {
  if (fDir != nullptr) closedir(fDir);
}

status_t BDirectory::SetTo(const char* path) { return Open(BEntry(path, true)); }

status_t BDirectory::SetTo(const entry_ref* ref) { return Open(BEntry(ref, true)); }

status_t BDirectory::SetTo(const BEntry* entry) {
  if (entry == nullptr) {
    Unset();
    return SetStatus(B_BAD_VALUE);
  }
  return Open(BEntry(entry->PathString().c_str(), true));
}

status_t BDirectory::SetTo(const BDirectory* directory, const char* path) {
  // The entry is built before Open() unsets this object, so `directory` may be this object itself.
  return Open(BEntry(directory, path, true));
}

status_t BDirectory::Open(const BEntry& entry) {
  Unset();
  if (entry.InitCheck() != B_OK) return SetStatus(entry.InitCheck());
  const std::string& path = entry.PathString();
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return SetStatus(StatusForErrno(errno));
  struct stat st;
  // fdopendir() takes its descriptor over and closedir() closes it, so the stream gets a duplicate
  // and `fd` stays usable for the base class.
  int listing = fstat(fd, &st) == 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    // errno is read before the close() calls, which may overwrite it.
    status_t status = StatusForErrno(errno);
    if (listing >= 0) close(listing);
    close(fd);
    return SetStatus(status);
  }
  // The directory's refs are made without a lookup each; record it once.
  entry_ref self;
  EntryRefTable::MakeRef(path, ".", &self);
  SetToOpened(path, fd);
  fDir = dir;
  fDevice = st.st_dev;
  fInode = st.st_ino;
  return B_OK;
}

void BDirectory::Unset() {
  if (fDir != nullptr) closedir(fDir);
  fDir = nullptr;
  fDevice = -1;
  fInode = -1;
  BNode::Unset();
}

status_t BDirectory::GetEntry(BEntry* entry) const {
  if (entry == nullptr) return B_BAD_VALUE;
  if (InitCheck() != B_OK) return B_NO_INIT;
  return entry->SetTo(PathString().c_str());
}

// The name handed out lies in the stream's buffer and holds only until the next read or
// closedir(), so callers have to use it at once.
status_t BDirectory::NextName(const char** name) {
  if (fDir == nullptr) return B_NO_INIT;
  for (;;) {
    // readdir() returns null both at the end and on an error; only errno, cleared beforehand,
    // tells them apart.
    errno = 0;
    const struct dirent* item = readdir(fDir);
    if (item == nullptr) return errno != 0 ? StatusForErrno(errno) : B_ENTRY_NOT_FOUND;
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    *name = item->d_name;
    return B_OK;
  }
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse) {
  if (entry == nullptr) return B_BAD_VALUE;
  const char* name = nullptr;
  status_t status = NextName(&name);
  if (status != B_OK) {
    entry->Unset();
    return status;
  }
  return entry->SetTo(storage_private::JoinPath(PathString(), name).c_str(), traverse);
}

status_t BDirectory::GetNextRef(entry_ref* ref) {
  if (ref == nullptr) return B_BAD_VALUE;
  const char* name = nullptr;
  status_t status = NextName(&name);
  if (status != B_OK) return status;
  ref->device = fDevice;
  ref->directory = fInode;
  return ref->set_name(name);
}

status_t BDirectory::Rewind() {
  if (fDir == nullptr) return B_NO_INIT;
  rewinddir(fDir);
  return B_OK;
}

// A GetNextEntry() loop that calls this starts over from the first entry.
int32 BDirectory::CountEntries() {
  if (Rewind() != B_OK) return B_NO_INIT;
  int32 count = 0;
  const char* name = nullptr;
  while (NextName(&name) == B_OK)
    count++;
  Rewind();
  return count;
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const {
  if (path == nullptr || InitCheck() != B_OK) return false;
  BEntry entry(this, path);
  return Contains(&entry, nodeFlags);
}

bool BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const {
  if (entry == nullptr || entry->InitCheck() != B_OK || InitCheck() != B_OK) return false;
  const std::string& path = entry->PathString();
  // The trailing slash keeps siblings out: for /a the prefix is /a/, which /a/b and /a/b/c match
  // but /ab does not. The size test matters at the root, where the directory's own path equals the
  // prefix.
  const std::string prefix = PathString() == "/" ? "/" : PathString() + "/";
  if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) return false;
  struct stat st;
  if (entry->GetStat(&st) != B_OK) return false;
  return (FlavorOf(st.st_mode) & nodeFlags) != 0;
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const {
  if (entry == nullptr) return B_BAD_VALUE;
  if (path == nullptr) {
    entry->Unset();
    return B_BAD_VALUE;
  }
  status_t status = entry->SetTo(this, path, traverse);
  // SetTo() accepts a name with nothing behind it, so existence needs its own check.
  if (status == B_OK && !entry->Exists()) status = B_ENTRY_NOT_FOUND;
  if (status != B_OK) entry->Unset();
  return status;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists) {
  if (path == nullptr) return B_BAD_VALUE;
  if (InitCheck() != B_OK) return B_NO_INIT;
  const uint32 mode = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE |
                      (failIfExists ? uint32(B_FAIL_IF_EXISTS) : uint32(0));
  // With no `file` given, the new file is opened in a local object that goes away on return.
  BFile local;
  BFile* target = file != nullptr ? file : &local;
  return target->SetTo(this, path, mode);
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* directory) {
  if (path == nullptr) return B_BAD_VALUE;
  if (InitCheck() != B_OK) return B_NO_INIT;
  BEntry entry(this, path);
  if (entry.InitCheck() != B_OK) return entry.InitCheck();
  // mkdir() makes only the last part of the path and fails if anything is there already, even a
  // link. The umask narrows 0777.
  if (mkdir(entry.PathString().c_str(), 0777) != 0) return StatusForErrno(errno);
  return directory != nullptr ? directory->SetTo(&entry) : B_OK;
}
