// Byte streams.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

class BDataIO {
 public:
  BDataIO() = default;
  virtual ~BDataIO();

  // Both return the number of bytes moved, or a negative status.
  virtual ssize_t Read(void* buffer, size_t size) = 0;
  virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

class BPositionIO : public BDataIO {
 public:
  ~BPositionIO() override;

  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;

  virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
  virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;
  virtual off_t Seek(off_t position, uint32 seekMode) = 0;
  virtual off_t Position() const = 0;
  virtual status_t SetSize(off_t size);
  virtual status_t GetSize(off_t* size) const;
};

// A stream over a fixed block of memory that it does not own.
class BMemoryIO : public BPositionIO {
 public:
  BMemoryIO(void* data, size_t length);
  BMemoryIO(const void* data, size_t length);  // read-only
  ~BMemoryIO() override;

  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t SetSize(off_t size) override;

 private:
  bool fReadOnly;
  char* fBuffer;
  size_t fLength;
  size_t fBufferSize;
  off_t fPosition;
};

// A growing stream in memory that owns its bytes.
class BMallocIO : public BPositionIO {
 public:
  BMallocIO();
  ~BMallocIO() override;

  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t SetSize(off_t size) override;

  void SetBlockSize(size_t blockSize);
  const void* Buffer() const;
  size_t BufferLength() const;

 private:
  std::vector<char> fData;
  off_t fPosition;
};
