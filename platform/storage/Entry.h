// An entry: a named place in a directory, which may or may not exist. With
// traverse=false a link is the entry itself; with true the entry is the one
// the link (and every link after it) points to.
#pragma once

#include "storage/EntryRef.h"
#include "storage/Statable.h"

#include <string>

class BDirectory;
class BPath;

class BEntry : public BStatable {
 public:
  BEntry();
  explicit BEntry(const char* path, bool traverse = false);
  explicit BEntry(const entry_ref* ref, bool traverse = false);
  // A relative `path` starts at `directory`; nullptr names the directory.
  BEntry(const BDirectory* directory, const char* path, bool traverse = false);
  BEntry(const BEntry& other);
  BEntry& operator=(const BEntry& other);
  ~BEntry() override;

  status_t SetTo(const char* path, bool traverse = false);
  status_t SetTo(const entry_ref* ref, bool traverse = false);
  status_t SetTo(const BDirectory* directory, const char* path, bool traverse = false);
  void Unset();
  status_t InitCheck() const;

  bool Exists() const;
  // Of the entry itself: a link is not followed.
  status_t GetStat(struct stat* st) const override;

  status_t GetRef(entry_ref* ref) const;
  status_t GetPath(BPath* path) const;
  status_t GetName(char* buffer) const;  // buffer of B_FILE_NAME_LENGTH; the root is "/"
  // B_ENTRY_NOT_FOUND at the root. On failure `parent` is unset, even when it
  // is this entry.
  status_t GetParent(BEntry* parent) const;
  status_t GetParent(BDirectory* parent) const;

  status_t Remove();  // a file, a link or an empty directory
  // A relative `path` is taken from the entry's directory. Without `clobber`
  // an existing entry there gives B_FILE_EXISTS. The entry follows the move.
  status_t Rename(const char* path, bool clobber = false);

  bool operator==(const BEntry& other) const;
  bool operator!=(const BEntry& other) const { return !(*this == other); }

  // The entry's absolute path; empty unless initialised. For the kit's own use.
  const std::string& PathString() const { return fPath; }

 private:
  status_t SetToResolved(const std::string& directory, const std::string& leaf);

  std::string fDirectory;
  std::string fPath;
  entry_ref fRef;
  status_t fStatus;
};
