/*
 * Turns positioned reads and writes into sequential ones: Read() and Write() ask for Position(),
 * call ReadAt() or WriteAt() there, then Seek() past the bytes moved. A result of 0 or an error
 * leaves the position alone.
 */
#include "support/DataIO.h"

#include <climits>

BPositionIO::~BPositionIO() = default;

ssize_t BPositionIO::Read(void* buffer, size_t size) {
  const off_t position = Position();
  ssize_t read = ReadAt(position, buffer, size);
  if (read > 0) Seek(position + read, SEEK_FROM_START);
  return read;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size) {
  const off_t position = Position();
  ssize_t written = WriteAt(position, buffer, size);
  if (written > 0) Seek(position + written, SEEK_FROM_START);
  return written;
}

status_t BPositionIO::SetSize(off_t /*size*/) { return B_ERROR; }

// Seeking is the only general way to find the end; the position is put back.
status_t BPositionIO::GetSize(off_t* size) const {
  if (size == nullptr) return B_BAD_VALUE;
  auto* self = const_cast<BPositionIO*>(this);
  const off_t position = Position();
  const off_t end = self->Seek(0, SEEK_FROM_END);
  // Runs before the error test, so the position is put back even when the seek to the end failed.
  self->Seek(position, SEEK_FROM_START);
  if (end < 0) return static_cast<status_t>(end);
  *size = end;
  return B_OK;
}
