/*
 * Reads and writes a block of memory supplied by the caller and never resizes it. fBufferSize is
 * the fixed room, while fLength is the current end, which SetSize() lowers or raises and writes
 * may push up again, never past fBufferSize.
 */
#include "support/DataIO.h"

#include "support/MemoryStream.h"

#include <algorithm>
#include <cstring>

BMemoryIO::BMemoryIO(void* data, size_t length)
    : fReadOnly(false),
      fBuffer(static_cast<char*>(data)),
      fLength(data != nullptr ? length : 0),
      fBufferSize(fLength),
      fPosition(0) {}

BMemoryIO::BMemoryIO(const void* data, size_t length) : BMemoryIO(const_cast<void*>(data), length) {
  // This flag makes WriteAt() and SetSize() refuse, so the const_cast above never leads to a
  // write.
  fReadOnly = true;
}

BMemoryIO::~BMemoryIO() = default;

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size) {
  return memory_stream::ReadAt(fBuffer, fLength, position, buffer, size);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size) {
  if (fReadOnly) return B_NOT_ALLOWED;
  if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
  if (static_cast<uint64>(position) >= fBufferSize) return 0;
  // A write is cut at the end of the buffer: 5 bytes at position 8 of 10 store 2 and return 2.
  const size_t count =
      std::min(memory_stream::ClampRequest(size), fBufferSize - static_cast<size_t>(position));
  if (count > 0) std::memmove(fBuffer + position, buffer, count);
  fLength = std::max(fLength, static_cast<size_t>(position) + count);
  return static_cast<ssize_t>(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode) {
  return memory_stream::Seek(&fPosition, fLength, position, seekMode);
}

off_t BMemoryIO::Position() const { return fPosition; }

status_t BMemoryIO::SetSize(off_t size) {
  if (fReadOnly) return B_NOT_ALLOWED;
  if (size < 0) return B_BAD_VALUE;
  if (static_cast<uint64>(size) > fBufferSize) return B_NOT_ALLOWED;
  fLength = static_cast<size_t>(size);
  return B_OK;
}
