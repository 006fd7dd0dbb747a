/*
 * Keeps a stream in one heap block that grows as it is written. WriteAt() and SetSize() go through
 * Reserve() before touching bytes, while reads and seeks use the shared memory_stream helpers with
 * fLength as the end. fLength is the end of what was written or set, fCapacity what is allocated,
 * and fLength never exceeds fCapacity.
 */
#include "support/DataIO.h"

#include "support/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

BMallocIO::BMallocIO() : fData(nullptr), fLength(0), fCapacity(0), fBlockSize(256), fPosition(0) {}

BMallocIO::~BMallocIO() { std::free(fData); }

// Makes room for `size` bytes, growing by at least half again so that a
// stream written in small pieces is not copied at every write.
status_t BMallocIO::Reserve(size_t size) {
  if (size <= fCapacity) return B_OK;
  if (size > kMaxSize) return B_NO_MEMORY;
  // With 256 bytes held and blocks of 256, asking for 257 gives max(257, 384) = 384, rounded up to
  // 512.
  size_t wanted = std::max(size, fCapacity + fCapacity / 2);
  wanted = (wanted + fBlockSize - 1) / fBlockSize * fBlockSize;
  wanted = std::min(std::max(wanted, size), kMaxSize);
  void* grown = std::realloc(fData, wanted);
  // A failed realloc leaves the old block alive, so fData and fCapacity must stay as they are.
  if (grown == nullptr) return B_NO_MEMORY;
  fData = static_cast<char*>(grown);
  fCapacity = wanted;
  return B_OK;
}

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size) {
  return memory_stream::ReadAt(fData, fLength, position, buffer, size);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size) {
  if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
  if (size == 0) return 0;
  // Subtracting from kMaxSize instead of adding position and size keeps the test itself from
  // overflowing.
  if (static_cast<uint64>(position) > kMaxSize || size > kMaxSize - static_cast<size_t>(position)) {
    return B_NO_MEMORY;
  }
  const size_t at = static_cast<size_t>(position);
  // `buffer` may point into our own bytes, which Reserve may move.
  // Compared as addresses: `buffer` usually belongs to another object.
  const uintptr_t from = reinterpret_cast<uintptr_t>(buffer);
  const uintptr_t ours = reinterpret_cast<uintptr_t>(fData);
  const bool inside = fData != nullptr && from >= ours && from - ours < fCapacity;
  const size_t insideOffset = inside ? static_cast<size_t>(from - ours) : 0;
  status_t status = Reserve(at + size);
  if (status != B_OK) return status;
  const char* source = inside ? fData + insideOffset : static_cast<const char*>(buffer);
  // A write past the end leaves a gap; it is zeroed because the reserved memory there holds
  // arbitrary bytes.
  if (at > fLength) std::memset(fData + fLength, 0, at - fLength);
  std::memmove(fData + at, source, size);
  fLength = std::max(fLength, at + size);
  return static_cast<ssize_t>(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode) {
  return memory_stream::Seek(&fPosition, fLength, position, seekMode);
}

off_t BMallocIO::Position() const { return fPosition; }

status_t BMallocIO::SetSize(off_t size) {
  if (size < 0) return B_BAD_VALUE;
  if (static_cast<uint64>(size) > kMaxSize) return B_NO_MEMORY;
  const size_t newLength = static_cast<size_t>(size);
  status_t status = Reserve(newLength);
  if (status != B_OK) return status;
  if (newLength > fLength) std::memset(fData + fLength, 0, newLength - fLength);
  // Shrinking keeps the block and its capacity; only the end moves.
  fLength = newLength;
  return B_OK;
}

void BMallocIO::SetBlockSize(size_t blockSize) {
  fBlockSize = std::clamp<size_t>(blockSize, 1, kMaxSize);
}

// Null until the first growth; a later growth may move the block and leave this pointer stale.
const void* BMallocIO::Buffer() const { return fData; }

size_t BMallocIO::BufferLength() const { return fLength; }
