#include "core/DataIOText.h"

namespace {

const int32 kPieceSize = 1024;

}  // namespace

int32 ReadString(BDataIO* source, BString* text, uint32 limit) {
  if (source == nullptr || text == nullptr) return B_BAD_VALUE;
  // The limit is checked between whole pieces, so the total may pass it by
  // less than a piece; holding it below that keeps the count an int32.
  const int64 wanted =
      limit < static_cast<uint32>(INT32_MAX - kPieceSize) ? limit : INT32_MAX - kPieceSize;
  char buffer[kPieceSize];
  int64 total = 0;
  ssize_t got;
  do {
    got = source->Read(buffer, kPieceSize);
    if (got < 0) return static_cast<int32>(got);
    if (got > kPieceSize) got = kPieceSize;  // a stream that overreports
    text->Append(buffer, static_cast<int32>(got));
    total += got;
  } while (got == kPieceSize && total < wanted);
  return static_cast<int32>(total);
}

ssize_t WriteString(BDataIO* destination, BString* text) {
  if (destination == nullptr || text == nullptr) return B_BAD_VALUE;
  return destination->Write(text->String(), static_cast<size_t>(text->Length()));
}
