// Replaces a file all at once. The bytes go to a new file in the target's
// folder; Commit() flushes it to the disk, gives it the target's permissions
// and renames it over the target. If anything fails on the way (a write, a
// short write, the flush, the rename), or Commit() is never called, the new
// file is removed and the target stays exactly as it was.
//
//   BSafeFile out(&ref);
//   if (out.InitCheck() == B_OK && WriteEverything(&out) == B_OK) {
//     BNodeInfo(out.Node()).SetType("text/plain");
//     status = out.Commit();
//   }
//
// A link as the target is followed: the file it points to is replaced, the
// link stays. Other hard links to the old file keep the old bytes.
#pragma once

#include "storage/File.h"

#include <string>

class BSafeFile : public BPositionIO {
 public:
  explicit BSafeFile(const char* path);
  explicit BSafeFile(const entry_ref* ref);
  BSafeFile(const BSafeFile&) = delete;
  BSafeFile& operator=(const BSafeFile&) = delete;
  ~BSafeFile() override;

  // B_OK while the new file is open and every write so far went through.
  status_t InitCheck() const;
  // The new file, for its attributes; writes go through the BSafeFile.
  BNode* Node();

  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;
  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t GetSize(off_t* size) const override;
  status_t SetSize(off_t size) override;

  // All or nothing; the object is spent afterwards either way.
  status_t Commit();
  // Gives up: removes the new file.
  void Abandon();

 private:
  void Create(const BEntry& target);
  status_t Fail(status_t status);
  ssize_t Check(ssize_t result, size_t size);

  BFile fFile;
  std::string fTarget;
  std::string fTemporary;
  status_t fStatus;
};
