// Replaces a file without losing what its owner had. Where it is safe, the
// bytes go to a new file in the target's folder, which Commit() flushes to
// the disk and renames over the target, so that a failure on the way leaves
// the old file exactly as it was. The new file first takes the target's
// owner, group, permissions and extended attributes; where that cannot be
// done, or the target has more than one link, or its folder takes no new
// file, the bytes are kept in memory and Commit() writes them into the
// target itself, after reserving the room for all of them, so that a full
// disk still leaves the old file whole. A target that is read-only (no
// write permission for this process, or none for anyone) is never written:
// InitCheck() says B_PERMISSION_DENIED.
//
//   BSafeFile out(&ref);
//   if (out.InitCheck() == B_OK && WriteEverything(&out) == B_OK) {
//     out.SetType("text/plain");
//     status = out.Commit();
//   }
//
// A link as the target is followed: the file it points to is written, the
// link stays. The new file is named ".<name>.combrix-save-XXXXXX" and is
// locked while its save lives; a save removes such files of its target
// that no live save holds (left by a save that was killed).
#pragma once

#include "storage/File.h"
#include "support/DataIO.h"

#include <string>

class BSafeFile : public BPositionIO {
 public:
  explicit BSafeFile(const char* path);
  explicit BSafeFile(const entry_ref* ref);
  BSafeFile(const BSafeFile&) = delete;
  BSafeFile& operator=(const BSafeFile&) = delete;
  ~BSafeFile() override;

  // B_OK while the save is possible and every write so far went through.
  status_t InitCheck() const;
  // Whether Commit() will write into the target rather than replace it.
  bool WritesInPlace() const;
  // The file type the target gets with Commit().
  void SetType(const char* mimeType);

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
  status_t CreateTemporary(const std::string& directory, const std::string& prefix);
  status_t KeepIdentity(const struct stat& target);
  void DropTemporary();
  status_t CommitReplacing();
  status_t CommitInPlace();
  BPositionIO* Stream();
  const BPositionIO* Stream() const;
  status_t Fail(status_t status);
  ssize_t Check(ssize_t result, size_t size);

  BFile fFile;
  BMallocIO fMemory;
  bool fInPlace;
  std::string fTarget;
  std::string fTemporary;
  std::string fType;
  status_t fStatus;
};
