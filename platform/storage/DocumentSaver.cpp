/*
 * Writes a document through a BSafeFile on the stack: the writer fills it, the type is set, and
 * Commit() makes the result final. The public Save() forms check their arguments and end in
 * SaveThrough().
 */
#include "storage/DocumentSaver.h"

#include "storage/SafeFile.h"

namespace {

status_t SaveThrough(BSafeFile* out, const char* mimeType, const BDocumentSaver::Writer& write) {
  status_t status = out->InitCheck();
  if (status == B_OK) status = write(out);
  // The destructor drops what a failed writer left; a write that fell
  // short with the writer unaware is what Commit() reports.
  if (status != B_OK) return status;
  out->SetType(mimeType);
  return out->Commit();
}

}  // namespace

status_t BDocumentSaver::Save(const entry_ref* ref, const char* mimeType, const Writer& write) {
  // An empty Writer would throw when called, so it is refused before the file is touched.
  if (ref == nullptr || !write) return B_BAD_VALUE;
  BSafeFile out(ref);
  return SaveThrough(&out, mimeType, write);
}

status_t BDocumentSaver::Save(const char* path, const char* mimeType, const Writer& write) {
  if (path == nullptr || !write) return B_BAD_VALUE;
  BSafeFile out(path);
  return SaveThrough(&out, mimeType, write);
}

status_t BDocumentSaver::Save(const char* path, const void* bytes, size_t size,
                              const char* mimeType) {
  if (bytes == nullptr && size > 0) return B_BAD_VALUE;
  return Save(path, mimeType, [=](BDataIO* out) -> status_t {
    if (size == 0) return B_OK;
    const ssize_t written = out->Write(bytes, size);
    if (written < 0) return static_cast<status_t>(written);
    // Writing 60 of 100 bytes gives no negative result, so it is turned into B_IO_ERROR here to
    // prevent a commit.
    return static_cast<size_t>(written) == size ? status_t(B_OK) : status_t(B_IO_ERROR);
  });
}
