// The file type of a node. It is kept where Linux desktops look for it, in
// the extended attribute "user.mime_type" as a plain string. A node without
// one is typed from its content by libmagic; directories, links and other
// special nodes answer the desktop's "inode/..." types.
#pragma once

#include "storage/StorageDefs.h"

class BNode;

class BNodeInfo {
 public:
  BNodeInfo();
  explicit BNodeInfo(BNode* node);  // not owned
  BNodeInfo(const BNodeInfo&) = delete;
  BNodeInfo& operator=(const BNodeInfo&) = delete;
  ~BNodeInfo();

  status_t SetTo(BNode* node);
  status_t InitCheck() const;

  // `type` holds B_MIME_TYPE_LENGTH bytes. Finding the type from the content
  // reads the file: call it off a window's thread where that matters.
  status_t GetType(char* type) const;
  // nullptr removes the type. B_BAD_VALUE for a malformed or overlong type;
  // B_UNSUPPORTED where the file system keeps no attributes (a caller may
  // ignore that: GetType then goes by the content).
  status_t SetType(const char* type);

  // The type of the file at `path` from its content alone (links are
  // followed). Safe to call from any thread at once.
  static status_t GuessType(const char* path, char* type);
  // type/subtype, both parts non-empty, of the characters a type may hold.
  static bool IsValidType(const char* type);

 private:
  BNode* fNode;
  status_t fStatus;
};
