// BMessage's entry_ref fields. A ref is stored with the whole path of its
// entry, so that it still means something after the message was flattened
// and read back in another process, where inode numbers are unknown.
//
// Item layout, native byte order: int64 device, int64 directory, the leaf
// name with its NUL, the path with its NUL (empty when the path is unknown).
#include "app/Message.h"

#include "app/private/FieldBytes.h"
#include "app/private/RefsHook.h"

#include "storage/EntryRef.h"
#include "storage/StorageDefs.h"
#include "storage/private/EntryRefTable.h"
#include "storage/private/PathResolver.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeader = 2 * sizeof(int64);

bool ValidName(const char* name, size_t length) {
  return length > 0 && length < B_FILE_NAME_LENGTH && std::memchr(name, '/', length) == nullptr;
}

// The Application Kit makes refs of command-line paths and checks the refs
// that later starts hand over through this hook, installed as the program
// starts (the build keeps this file in every program linking the kit).
status_t AddPathRef(BMessage* message, const char* name, const char* path, const char* cwd) {
  if (message == nullptr || path == nullptr || path[0] == '\0') return B_BAD_VALUE;
  std::string whole = path;
  if (path[0] != '/') whole = std::string(cwd != nullptr ? cwd : "") + "/" + path;
  entry_ref ref;
  const status_t status = get_ref_for_path(whole.c_str(), &ref);
  return status == B_OK ? message->AddRef(name, &ref) : status;
}

status_t CheckRef(const BMessage* message, const char* name, int32 index) {
  const void* data = nullptr;
  ssize_t size = 0;
  if (message == nullptr || message->FindData(name, B_REF_TYPE, index, &data, &size) != B_OK)
    return B_BAD_VALUE;
  entry_ref ref;
  if (message->FindRef(name, index, &ref) != B_OK) return B_BAD_DATA;
  // FindRef has checked the layout: the path follows the leaf's NUL.
  const char* leaf = static_cast<const char*>(data) + kHeader;
  return leaf[std::strlen(leaf) + 1] == '/' ? B_OK : B_BAD_DATA;
}

const RefsHook kRefsHook = {AddPathRef, CheckRef};

}  // namespace

extern "C" {
// Named in the kit's link options, so that the linker always keeps it.
extern const bool combrix_storage_refs_hook;
const bool combrix_storage_refs_hook = [] {
  set_refs_hook(&kRefsHook);
  return true;
}();
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref) {
  if (ref == nullptr || ref->name == nullptr || !ValidName(ref->name, std::strlen(ref->name)))
    return B_BAD_VALUE;
  std::string path;
  if (EntryRefTable::PathForRef(*ref, &path) != B_OK) path.clear();
  const int64 numbers[2] = {static_cast<int64>(ref->device), static_cast<int64>(ref->directory)};
  const size_t nameSize = std::strlen(ref->name) + 1;
  std::vector<char> item(kHeader + nameSize + path.size() + 1);
  std::memcpy(item.data(), numbers, kHeader);
  std::memcpy(item.data() + kHeader, ref->name, nameSize);
  std::memcpy(item.data() + kHeader + nameSize, path.c_str(), path.size() + 1);
  return AddData(name, B_REF_TYPE, item.data(), static_cast<ssize_t>(item.size()), false);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const { return FindRef(name, 0, ref); }

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const {
  const FieldBytes found = FieldBytes::Find(*this, name, B_REF_TYPE, index, ref);
  if (found.status != B_OK) return found.status;
  // The bytes may come from another process: check every length.
  const char* bytes = static_cast<const char*>(found.data);
  const ssize_t size = found.size;
  if (size < static_cast<ssize_t>(kHeader + 2)) return B_BAD_DATA;
  const char* leaf = bytes + kHeader;
  const size_t rest = static_cast<size_t>(size) - kHeader;
  const char* nameEnd = static_cast<const char*>(std::memchr(leaf, '\0', rest));
  if (nameEnd == nullptr || !ValidName(leaf, static_cast<size_t>(nameEnd - leaf)))
    return B_BAD_DATA;
  const char* path = nameEnd + 1;
  const size_t pathSize = static_cast<size_t>(bytes + size - path);
  if (pathSize == 0 || path[pathSize - 1] != '\0' || std::strlen(path) != pathSize - 1)
    return B_BAD_DATA;

  // Where the path still leads to a folder, the ref is rebuilt from it, in
  // this process's terms; otherwise the numbers are all there is.
  if (path[0] == '/') {
    std::string directory;
    std::string resolvedLeaf;
    if (storage_private::ResolveEntry(path, false, &directory, &resolvedLeaf) == B_OK &&
        resolvedLeaf == leaf && EntryRefTable::MakeRef(directory, resolvedLeaf, ref) == B_OK)
      return B_OK;
  }
  int64 numbers[2];
  std::memcpy(numbers, bytes, kHeader);
  entry_ref result(static_cast<dev_t>(numbers[0]), static_cast<ino_t>(numbers[1]), leaf);
  if (result.name == nullptr) return B_NO_MEMORY;
  *ref = result;
  return B_OK;
}
