// Byte streams.
#pragma once

#include "support/SupportDefs.h"

class BDataIO {
 public:
  BDataIO() = default;
  virtual ~BDataIO();

  // Both return the number of bytes moved, or a negative status.
  virtual ssize_t Read(void* buffer, size_t size) = 0;
  virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

// A stream with a position. Read and Write work at the position and move it
// on. Seek returns the new position, or B_BAD_VALUE (position unchanged) for
// an unknown mode or a position before the start. Negative positions given
// to ReadAt and WriteAt fail with B_BAD_VALUE.
class BPositionIO : public BDataIO {
 public:
  ~BPositionIO() override;

  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;

  virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
  virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;
  virtual off_t Seek(off_t position, uint32 seekMode) = 0;
  virtual off_t Position() const = 0;
  virtual status_t SetSize(off_t size);         // B_ERROR unless overridden
  virtual status_t GetSize(off_t* size) const;  // the end as Seek sees it
};

// A stream over a fixed block of memory that it does not own. Its size starts
// as the whole block; SetSize may shrink it, and SetSize or writes past the
// size grow it again up to the block's end, never further. Writes to a
// read-only stream and SetSize beyond the block fail with B_NOT_ALLOWED.
class BMemoryIO : public BPositionIO {
 public:
  BMemoryIO(void* data, size_t length);
  BMemoryIO(const void* data, size_t length);  // read-only
  ~BMemoryIO() override;

  BMemoryIO(const BMemoryIO&) = delete;
  BMemoryIO& operator=(const BMemoryIO&) = delete;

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

// A growing stream in memory that owns its bytes. Bytes between the old end
// and a write beyond it read as 0. It grows to at most kMaxSize bytes; a
// write or SetSize beyond that, or one the allocator refuses, fails with
// B_NO_MEMORY and changes nothing.
class BMallocIO : public BPositionIO {
 public:
  static constexpr size_t kMaxSize = size_t(1) << 30;

  BMallocIO();
  ~BMallocIO() override;

  BMallocIO(const BMallocIO&) = delete;
  BMallocIO& operator=(const BMallocIO&) = delete;

  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t SetSize(off_t size) override;

  void SetBlockSize(size_t blockSize);  // growth step; 0 counts as 1
  const void* Buffer() const;           // null while nothing was written
  size_t BufferLength() const;

 private:
  status_t Reserve(size_t size);

  char* fData;
  size_t fLength;
  size_t fCapacity;
  size_t fBlockSize;
  off_t fPosition;
};
