// A directory: its entries, one at a time, and the making of new ones. A
// link to a directory is followed. Relative paths given to its methods start
// at the directory.
#pragma once

#include "storage/Node.h"
#include "storage/StorageDefs.h"

#include <dirent.h>

class BEntry;
class BFile;
struct entry_ref;

class BDirectory : public BNode {
 public:
  BDirectory();
  explicit BDirectory(const char* path);
  explicit BDirectory(const entry_ref* ref);
  explicit BDirectory(const BEntry* entry);
  BDirectory(const BDirectory* directory, const char* path);
  ~BDirectory() override;

  status_t SetTo(const char* path);
  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const BDirectory* directory, const char* path);
  void Unset() override;

  status_t GetEntry(BEntry* entry) const;

  // The entries in the order the file system gives them, "." and ".." left
  // out; B_ENTRY_NOT_FOUND after the last.
  status_t GetNextEntry(BEntry* entry, bool traverse = false);
  status_t GetNextRef(entry_ref* ref);
  status_t Rewind();
  int32 CountEntries();  // rewinds before and after counting

  // Whether the entry at `path` (relative, or absolute and below this
  // directory) exists and is one of the node flavours in `nodeFlags`.
  bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
  bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;
  // B_ENTRY_NOT_FOUND (and `entry` unset) if nothing is there.
  status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;

  // An existing file is emptied unless `failIfExists`, which gives
  // B_FILE_EXISTS. `file` (may be nullptr) is opened read-write.
  status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
  status_t CreateDirectory(const char* path, BDirectory* directory);

 private:
  status_t Open(const BEntry& entry);
  status_t NextName(const char** name);

  DIR* fDir;
  dev_t fDevice;
  ino_t fInode;
};
