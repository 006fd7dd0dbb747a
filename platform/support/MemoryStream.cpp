/*
 * Does the position arithmetic and bounded copying for streams over memory, without state of its
 * own. Seek() lets SeekTarget() work out the place and stores it only when valid; ReadAt() cuts
 * the request to ClampRequest() and to the bytes left.
 */
#include "support/MemoryStream.h"

#include "support/DataIO.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace memory_stream {

namespace {

off_t offset_from(off_t base, off_t offset) {
  // Tested before adding, since signed overflow is undefined. A negative offset needs no test, as
  // it cannot overflow with a base of 0 or more.
  if (offset > 0 && base > std::numeric_limits<off_t>::max() - offset) return -1;
  const off_t target = base + offset;
  return target < 0 ? -1 : target;
}

}  // namespace

off_t SeekTarget(off_t current, size_t length, off_t offset, uint32 seekMode) {
  switch (seekMode) {
    case SEEK_FROM_START:
      return offset < 0 ? -1 : offset;
    case SEEK_FROM_CURRENT:
      return offset_from(current, offset);
    case SEEK_FROM_END:
      return offset_from(static_cast<off_t>(length), offset);
    default:
      return -1;
  }
}

off_t Seek(off_t* position, size_t length, off_t offset, uint32 seekMode) {
  const off_t target = SeekTarget(*position, length, offset, seekMode);
  if (target < 0) return B_BAD_VALUE;
  *position = target;
  return target;
}

ssize_t ReadAt(const char* data, size_t length, off_t position, void* buffer, size_t size) {
  if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
  if (static_cast<uint64>(position) >= length) return 0;
  const size_t count = std::min(ClampRequest(size), length - static_cast<size_t>(position));
  // Skips memcpy for an empty request, which may come with a null buffer.
  if (count > 0) std::memcpy(buffer, data + position, count);
  return static_cast<ssize_t>(count);
}

size_t ClampRequest(size_t size) { return std::min<size_t>(size, SSIZE_MAX); }

}  // namespace memory_stream
