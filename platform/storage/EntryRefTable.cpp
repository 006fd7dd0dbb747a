/*
 * Remembers the path by which each directory was reached when a ref was made in it, because a
 * device and inode alone cannot be turned back into a path. MakeRef() records the path, and
 * PathForRef() gets it back through DirectoryPath(), which compares it with the disk before
 * handing it out. One table for the whole process holds the paths behind one mutex; the stat()
 * calls run outside that lock.
 */
#include "storage/private/EntryRefTable.h"

#include "storage/StorageDefs.h"
#include "storage/private/ErrnoStatus.h"
#include "storage/private/PathResolver.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

using Key = std::pair<dev_t, ino_t>;

struct Table {
  std::mutex lock;
  std::map<Key, std::string> paths;
};

// Never destroyed: refs may be resolved from other static destructors.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

status_t EntryRefTable::MakeRef(const std::string& directory, const std::string& leaf,
                                entry_ref* ref) {
  if (ref == nullptr || leaf.empty() || leaf.size() >= B_FILE_NAME_LENGTH ||
      leaf.find('/') != std::string::npos)
    return B_BAD_VALUE;
  struct stat st;
  // stat() follows links, so a link to a directory yields the device and inode of the directory
  // itself.
  if (stat(directory.c_str(), &st) != 0) return storage_private::StatusForErrno(errno);
  if (!S_ISDIR(st.st_mode)) return B_NOT_A_DIRECTORY;
  {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // A later path to the same directory replaces the earlier one.
    table.paths[Key(st.st_dev, st.st_ino)] = directory;
  }
  entry_ref result(st.st_dev, st.st_ino, leaf.c_str());
  // The constructor cannot report a failure; c_str() is never null, so a null name means that the
  // copy failed.
  if (result.name == nullptr) return B_NO_MEMORY;
  *ref = result;
  return B_OK;
}

status_t EntryRefTable::DirectoryPath(dev_t device, ino_t directory, std::string* path) {
  std::string found;
  Table& table = TheTable();
  {
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.paths.find(Key(device, directory));
    if (it == table.paths.end()) return B_ENTRY_NOT_FOUND;
    found = it->second;
  }
  struct stat st;
  // The directory may have been moved, or another put in its place, since the path was recorded.
  if (stat(found.c_str(), &st) != 0 || st.st_dev != device || st.st_ino != directory) {
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.paths.find(Key(device, directory));
    // Another thread may have recorded a new path while the lock was released, so only the path
    // that failed the check is dropped.
    if (it != table.paths.end() && it->second == found) table.paths.erase(it);
    return B_ENTRY_NOT_FOUND;
  }
  *path = std::move(found);
  return B_OK;
}

status_t EntryRefTable::PathForRef(const entry_ref& ref, std::string* path) {
  if (ref.name == nullptr || ref.name[0] == '\0' || std::strchr(ref.name, '/') != nullptr)
    return B_BAD_VALUE;
  std::string directory;
  status_t status = DirectoryPath(ref.device, ref.directory, &directory);
  if (status != B_OK) return status;
  *path = storage_private::JoinPath(directory, ref.name);
  return B_OK;
}
