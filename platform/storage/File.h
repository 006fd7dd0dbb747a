// A regular file opened for reading and writing. A link at the leaf is
// followed. It is a BPositionIO, so every reader of a BDataIO can use it.
#pragma once

#include "storage/Node.h"
#include "storage/StorageDefs.h"
#include "support/DataIO.h"

class BFile : public BNode, public BPositionIO {
 public:
  BFile();
  BFile(const char* path, uint32 openMode);
  BFile(const entry_ref* ref, uint32 openMode);
  BFile(const BEntry* entry, uint32 openMode);
  BFile(const BDirectory* directory, const char* path, uint32 openMode);
  ~BFile() override;

  // Directories give B_IS_A_DIRECTORY; pipes and sockets, which could leave a
  // reader waiting for ever, B_NOT_ALLOWED. New files get 0666 less the umask.
  status_t SetTo(const char* path, uint32 openMode);
  status_t SetTo(const entry_ref* ref, uint32 openMode);
  status_t SetTo(const BEntry* entry, uint32 openMode);
  status_t SetTo(const BDirectory* directory, const char* path, uint32 openMode);
  void Unset() override;

  // The open(2) flags for an open mode, bit by bit; -1 for an access mode
  // above B_READ_WRITE or a bit the kit does not know.
  static int OpenFlags(uint32 openMode);

  bool IsReadable() const;
  bool IsWritable() const;

  // Write moves on until every byte is written; a failure on the way is
  // returned as the error (a short write is never reported as success).
  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;
  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  // B_NOT_ALLOWED in B_OPEN_AT_END mode, where Linux would append instead.
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t GetSize(off_t* size) const override;
  status_t SetSize(off_t size) override;
  status_t Sync();  // fsync: the bytes are on the disk when it returns B_OK

 private:
  friend class BSafeFile;

  status_t Open(const BEntry& entry, uint32 openMode);
  // Takes over a descriptor opened elsewhere (BSafeFile's own new file).
  status_t Adopt(const std::string& path, int fd, uint32 openMode);

  uint32 fMode;
};
