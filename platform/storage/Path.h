// An absolute path name. A relative path, or one with "." or ".." parts,
// repeated or trailing slashes, is always normalised: made absolute from the
// working directory with its directory part resolved on disk (which must then
// exist; the leaf need not). `normalize` asks for that for any path. Other
// paths are taken as they are, without touching the disk.
#pragma once

#include "support/SupportDefs.h"

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

class BPath {
 public:
  BPath();
  BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
  BPath(const BDirectory* directory, const char* leaf, bool normalize = false);
  explicit BPath(const BEntry* entry);
  explicit BPath(const entry_ref* ref);
  BPath(const BPath& other);
  BPath& operator=(const BPath& other);
  ~BPath();

  // A `leaf` is appended to `path`; it must be relative.
  status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
  status_t SetTo(const BDirectory* directory, const char* leaf, bool normalize = false);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const entry_ref* ref);
  void Unset();
  status_t InitCheck() const;

  status_t Append(const char* path, bool normalize = false);

  const char* Path() const;                 // nullptr unless initialised
  const char* Leaf() const;                 // "" for the root, nullptr unless initialised
  status_t GetParent(BPath* parent) const;  // B_ENTRY_NOT_FOUND at the root

  bool operator==(const BPath& other) const;
  bool operator!=(const BPath& other) const { return !(*this == other); }
  bool operator==(const char* path) const;

 private:
  std::string fPath;
  status_t fStatus;
};
