// The process-wide map from a directory's (device, inode) to its path. Linux
// cannot open a node by inode without privileges, so a ref is turned back
// into a path through the directories this process has seen.
#pragma once

#include "storage/EntryRef.h"

#include <string>

class EntryRefTable {
 public:
  // Stats `directory` (an absolute, resolved path of a directory), records
  // it and fills `ref` with it and `leaf`.
  static status_t MakeRef(const std::string& directory, const std::string& leaf, entry_ref* ref);
  // The recorded path of a directory, checked against the disk: a folder
  // that was moved or removed since is forgotten (B_ENTRY_NOT_FOUND).
  static status_t DirectoryPath(dev_t device, ino_t directory, std::string* path);
  // The whole path of the entry a ref names.
  static status_t PathForRef(const entry_ref& ref, std::string* path);
};
