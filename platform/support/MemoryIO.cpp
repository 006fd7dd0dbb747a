#include "support/DataIO.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// New position for a seek, or -1 when it would overflow or lie before 0.
off_t seek_target(off_t base, off_t offset) {
  if (offset > 0 && base > LLONG_MAX - offset) return -1;
  const off_t target = base + offset;
  return target < 0 ? -1 : target;
}

size_t clamp_io(size_t size) {
  return std::min<size_t>(size, SSIZE_MAX);
}

}  // namespace

BMemoryIO::BMemoryIO(void* data, size_t length)
    : fReadOnly(false),
      fBuffer(static_cast<char*>(data)),
      fLength(data != nullptr ? length : 0),
      fBufferSize(fLength),
      fPosition(0) {}

BMemoryIO::BMemoryIO(const void* data, size_t length) : BMemoryIO(const_cast<void*>(data), length) {
  fReadOnly = true;
}

BMemoryIO::~BMemoryIO() = default;

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size) {
  if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
  if (static_cast<uint64>(position) >= fLength) return 0;
  const size_t count = std::min(clamp_io(size), fLength - static_cast<size_t>(position));
  if (count > 0) std::memcpy(buffer, fBuffer + position, count);
  return static_cast<ssize_t>(count);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size) {
  if (fReadOnly) return B_NOT_ALLOWED;
  if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
  if (static_cast<uint64>(position) >= fBufferSize) return 0;
  const size_t count = std::min(clamp_io(size), fBufferSize - static_cast<size_t>(position));
  if (count > 0) std::memmove(fBuffer + position, buffer, count);
  fLength = std::max(fLength, static_cast<size_t>(position) + count);
  return static_cast<ssize_t>(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode) {
  off_t target;
  switch (seekMode) {
    case SEEK_FROM_START: target = position < 0 ? -1 : position; break;
    case SEEK_FROM_CURRENT: target = seek_target(fPosition, position); break;
    case SEEK_FROM_END: target = seek_target(static_cast<off_t>(fLength), position); break;
    default: return B_BAD_VALUE;
  }
  if (target < 0) return B_BAD_VALUE;
  fPosition = target;
  return fPosition;
}

off_t BMemoryIO::Position() const {
  return fPosition;
}

status_t BMemoryIO::SetSize(off_t size) {
  if (fReadOnly) return B_NOT_ALLOWED;
  if (size < 0) return B_BAD_VALUE;
  if (static_cast<uint64>(size) > fBufferSize) return B_NOT_ALLOWED;
  fLength = static_cast<size_t>(size);
  return B_OK;
}
