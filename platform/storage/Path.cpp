/*
 * Keeps a path as a string with a status. The other SetTo overloads, Append and GetParent all go
 * through the SetTo that takes a C string: it joins path and leaf, sends the result through
 * ResolveEntry when asked to or when IsPlain refuses it, checks the limits and only then stores
 * it. Each SetTo calls Unset first, so a failure leaves an empty path with the error in fStatus.
 */
#include "storage/Path.h"

#include "storage/Directory.h"
#include "storage/Entry.h"
#include "storage/StorageDefs.h"
#include "storage/private/EntryRefTable.h"
#include "storage/private/PathResolver.h"

#include <cstring>

namespace {

// Whether a path can be kept as written: absolute, no "." or ".." parts, no
// empty parts and no trailing slash.
bool IsPlain(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  if (path == "/") return true;
  size_t start = 1;
  // The bound includes size() so that a trailing slash shows up as an empty last part: for "/a/"
  // start goes from 1 to 3, equal to the size, and the part there is empty. "/a" moves start to 3,
  // past its size of 2, and passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Every part shorter than B_FILE_NAME_LENGTH, the whole shorter than
// B_PATH_NAME_LENGTH.
bool FitsLimits(const std::string& path) {
  if (path.size() >= B_PATH_NAME_LENGTH) return false;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end - start >= B_FILE_NAME_LENGTH) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

BPath::BPath() : fStatus(B_NO_INIT) {}

BPath::BPath(const char* path, const char* leaf, bool normalize) : fStatus(B_NO_INIT) {
  SetTo(path, leaf, normalize);
}

BPath::BPath(const BDirectory* directory, const char* leaf, bool normalize) : fStatus(B_NO_INIT) {
  SetTo(directory, leaf, normalize);
}

BPath::BPath(const BEntry* entry) : fStatus(B_NO_INIT) { SetTo(entry); }

BPath::BPath(const entry_ref* ref) : fStatus(B_NO_INIT) { SetTo(ref); }

BPath::BPath(const BPath& other) = default;
BPath& BPath::operator=(const BPath& other) = default;
BPath::~BPath() = default;

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize) {
  Unset();
  if (path == nullptr || path[0] == '\0') return fStatus = B_BAD_VALUE;
  if (leaf != nullptr && leaf[0] == '/') return fStatus = B_BAD_VALUE;
  std::string full = path;
  if (leaf != nullptr && leaf[0] != '\0') {
    // Joining "/" and "a" must give "/a"; a doubled slash would fail IsPlain and force a lookup on
    // disk.
    if (full.back() != '/') full += '/';
    full += leaf;
  }
  if (normalize || !IsPlain(full)) {
    std::string directory;
    std::string name;
    status_t status = storage_private::ResolveEntry(full.c_str(), false, &directory, &name);
    if (status != B_OK) return fStatus = status;
    full = storage_private::JoinPath(directory, name);
  }
  if (!FitsLimits(full)) return fStatus = B_NAME_TOO_LONG;
  fPath = full;
  return fStatus = B_OK;
}

status_t BPath::SetTo(const BDirectory* directory, const char* leaf, bool normalize) {
  Unset();
  if (directory == nullptr || directory->InitCheck() != B_OK) return fStatus = B_BAD_VALUE;
  return SetTo(directory->PathString().c_str(), leaf, normalize);
}

status_t BPath::SetTo(const BEntry* entry) {
  Unset();
  if (entry == nullptr || entry->InitCheck() != B_OK) return fStatus = B_BAD_VALUE;
  return SetTo(entry->PathString().c_str());
}

status_t BPath::SetTo(const entry_ref* ref) {
  Unset();
  if (ref == nullptr) return fStatus = B_BAD_VALUE;
  std::string path;
  status_t status = EntryRefTable::PathForRef(*ref, &path);
  if (status != B_OK) return fStatus = status;
  return SetTo(path.c_str());
}

void BPath::Unset() {
  fPath.clear();
  fStatus = B_NO_INIT;
}

status_t BPath::InitCheck() const { return fStatus; }

status_t BPath::Append(const char* path, bool normalize) {
  if (fStatus != B_OK) return B_NO_INIT;
  if (path == nullptr || path[0] == '/') return B_BAD_VALUE;
  // SetTo clears fPath before it reads its arguments, so it needs a copy of the base. If it then
  // fails, the old path is gone.
  const std::string base = fPath;
  return SetTo(base.c_str(), path, normalize);
}

const char* BPath::Path() const { return fStatus == B_OK ? fPath.c_str() : nullptr; }

const char* BPath::Leaf() const {
  if (fStatus != B_OK) return nullptr;
  // The root lands on its terminating zero, giving an empty string. The pointer reaches into fPath
  // and lasts only until the path changes.
  return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const {
  if (parent == nullptr) return B_BAD_VALUE;
  if (fStatus != B_OK) return B_NO_INIT;
  if (fPath == "/") return B_ENTRY_NOT_FOUND;
  const size_t slash = fPath.rfind('/');
  // For "/a/b" the cut at 2 gives "/a"; for "/a" it would give nothing, so the root is named
  // outright. As up is a separate string, parent may be this object.
  const std::string up = slash == 0 ? "/" : fPath.substr(0, slash);
  return parent->SetTo(up.c_str());
}

bool BPath::operator==(const BPath& other) const {
  return fStatus == other.fStatus && fPath == other.fPath;
}

bool BPath::operator==(const char* path) const {
  // A path that is not initialised equals nullptr and no string.
  if (fStatus != B_OK || path == nullptr) return fStatus != B_OK && path == nullptr;
  return fPath == path;
}
