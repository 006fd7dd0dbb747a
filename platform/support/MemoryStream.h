// What the streams over memory (BMemoryIO, BMallocIO) do alike: where a seek
// lands and how a read at a position copies out. Not part of the platform's
// interface.
#pragma once

#include "support/SupportDefs.h"

namespace memory_stream {

// The position a Seek(offset, seekMode) moves to from `current` in a stream
// of `length` bytes; -1 for an unknown mode, a position before the start or
// one beyond what off_t holds.
off_t SeekTarget(off_t current, size_t length, off_t offset, uint32 seekMode);
// Seek() itself: moves `*position` there and returns it, or B_BAD_VALUE
// and leaves it.
off_t Seek(off_t* position, size_t length, off_t offset, uint32 seekMode);

// ReadAt over the `length` bytes at `data`: B_BAD_VALUE for a negative
// position or a missing buffer, 0 at or past the end, else the bytes copied.
ssize_t ReadAt(const char* data, size_t length, off_t position, void* buffer, size_t size);

// Clamps a request to what a ssize_t result can report.
size_t ClampRequest(size_t size);

}  // namespace memory_stream
