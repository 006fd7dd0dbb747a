// Arbitrary bytes through BMessage::Unflatten, the reader of messages that
// arrive from outside the process. What it accepts must flatten back to the
// same bytes; what it refuses must leave the message as it was. Nested
// messages are read too, a few levels deep.
#include "app/Message.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxDepth = 4;

void Check(const char* data, size_t size, int depth) {
  BMessage message('KEEP');
  message.AddInt32("kept", 7);
  const status_t status = message.Unflatten(data, static_cast<ssize_t>(size));
  if (status != B_OK) {
    int32 kept = 0;
    if ((status != B_BAD_DATA && status != B_BAD_VALUE) || message.what != 'KEEP' ||
        message.CountNames() != 1 || message.FindInt32("kept", &kept) != B_OK || kept != 7)
      abort();
    return;
  }
  const ssize_t flatSize = message.FlattenedSize();
  if (flatSize != static_cast<ssize_t>(size)) abort();
  std::vector<char> again(size);
  if (message.Flatten(again.data(), flatSize) != B_OK || std::memcmp(again.data(), data, size) != 0)
    abort();
  if (depth >= kMaxDepth) return;
  const char* name = nullptr;
  type_code type = 0;
  int32 count = 0;
  for (int32 i = 0; message.GetInfo(B_MESSAGE_TYPE, i, &name, &type, &count) == B_OK; i++) {
    for (int32 j = 0; j < count; j++) {
      const void* item = nullptr;
      ssize_t itemSize = 0;
      if (message.FindData(name, B_MESSAGE_TYPE, j, &item, &itemSize) != B_OK) abort();
      Check(static_cast<const char*>(item), static_cast<size_t>(itemSize), depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  Check(reinterpret_cast<const char*>(data), size, 0);
  return 0;
}
