/*
 * Implements a reference that owns a heap copy of its leaf name: copying goes through set_name(),
 * and the destructor frees what that left. A path becomes a ref in two steps, where ResolveEntry()
 * splits it into directory and leaf and EntryRefTable::MakeRef() looks up the directory and fills
 * in the ref.
 */
#include "storage/EntryRef.h"

#include "storage/private/EntryRefTable.h"
#include "storage/private/PathResolver.h"

#include <cstdlib>
#include <cstring>

entry_ref::entry_ref() : device(-1), directory(-1), name(nullptr) {}

entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
    : device(device), directory(directory), name(nullptr) {
  set_name(name);
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device), directory(other.directory), name(nullptr) {
  set_name(other.name);
}

entry_ref& entry_ref::operator=(const entry_ref& other) {
  if (this != &other) {
    device = other.device;
    directory = other.directory;
    set_name(other.name);
  }
  return *this;
}

entry_ref::~entry_ref() { std::free(name); }

status_t entry_ref::set_name(const char* newName) {
  // The copy is made before the old name is freed, so newName may point into the present name.
  char* copy = nullptr;
  if (newName != nullptr) {
    copy = strdup(newName);
    if (copy == nullptr) return B_NO_MEMORY;
  }
  std::free(name);
  name = copy;
  return B_OK;
}

bool entry_ref::operator==(const entry_ref& other) const {
  if (device != other.device || directory != other.directory) return false;
  // Two null names are equal, but a null name and an empty string are not.
  if (name == nullptr || other.name == nullptr) return name == other.name;
  return std::strcmp(name, other.name) == 0;
}

status_t get_ref_for_path(const char* path, entry_ref* ref) {
  if (ref == nullptr) return B_BAD_VALUE;
  std::string directory;
  std::string leaf;
  status_t status = storage_private::ResolveEntry(path, false, &directory, &leaf);
  if (status != B_OK) return status;
  return EntryRefTable::MakeRef(directory, leaf, ref);
}
