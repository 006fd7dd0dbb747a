// A node: an existing file, directory or link, opened for its stat record and
// its attributes. A link at the leaf is not followed (BFile follows it).
//
// Attributes are the node's "user." extended attributes. They carry no type
// of their own, so the type codes given are accepted and not stored. A file
// system without them (or a link, which Linux gives none) simply has no
// attributes: reads and removals answer B_ENTRY_NOT_FOUND and writes
// B_UNSUPPORTED, and neither is a failure of the node itself.
#pragma once

#include "storage/Statable.h"
#include "support/SupportDefs.h"

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

class BNode : public BStatable {
 public:
  BNode();
  explicit BNode(const char* path);
  explicit BNode(const entry_ref* ref);
  explicit BNode(const BEntry* entry);
  BNode(const BDirectory* directory, const char* path);
  BNode(const BNode&) = delete;
  BNode& operator=(const BNode&) = delete;
  ~BNode() override;

  status_t SetTo(const char* path);
  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const BDirectory* directory, const char* path);
  virtual void Unset();
  status_t InitCheck() const;

  status_t GetStat(struct stat* st) const override;

  // Reads up to `length` bytes of the attribute from `offset` on; returns the
  // count (0 past its end) or B_ENTRY_NOT_FOUND when there is none.
  ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                   size_t length) const;
  // Offset 0 replaces the whole value; a later offset keeps the bytes before
  // it (padding with zeros) and drops those after the new data.
  ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                    size_t length);
  status_t RemoveAttr(const char* name);
  // The whole value, for callers that want it in one piece.
  status_t ReadAttrString(const char* name, std::string* value) const;

  // The node's absolute path; empty unless initialised. For the kit's own use.
  const std::string& PathString() const { return fPath; }

 protected:
  // For BFile and BDirectory: the entry is resolved, `fd` (or -1) is taken over.
  status_t SetToOpened(const std::string& path, int fd);
  status_t SetStatus(status_t status);
  int Descriptor() const { return fFd; }

 private:
  status_t SetToEntry(const BEntry& entry);

  std::string fPath;
  int fFd;
  status_t fStatus;
};
