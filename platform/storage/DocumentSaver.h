// Saves a whole document in one step: the bytes go through a BSafeFile, the
// file gets its type, and the save is committed, so that the old file stays
// as it was until every byte of the new one is on the disk, and keeps its
// links, owner and attributes. A read-only file is never written.
//
//   status = BDocumentSaver::Save(&ref, "text/plain", [&](BDataIO* out) {
//     return WriteEverything(out);
//   });
#pragma once

#include "storage/EntryRef.h"
#include "support/DataIO.h"
#include "support/SupportDefs.h"

#include <functional>

class BDocumentSaver {
 public:
  // Puts the document into `out`; anything but B_OK gives the save up.
  using Writer = std::function<status_t(BDataIO* out)>;

  // B_OK once the document is in the file; the error otherwise, with the
  // old file as it was.
  static status_t Save(const entry_ref* ref, const char* mimeType, const Writer& write);
  static status_t Save(const char* path, const char* mimeType, const Writer& write);
  // The document is `size` bytes at `bytes`.
  static status_t Save(const char* path, const void* bytes, size_t size, const char* mimeType);

 private:
  BDocumentSaver() = delete;
};
