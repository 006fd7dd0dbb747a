// Arbitrary bytes as a picture file: the decoder must give null or a sane
// B_RGBA32 bitmap, never crash, hang or read outside the input.
#include "interface/Bitmap.h"
#include "translation/BitmapDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that any read past the end is seen.
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (size > 0) std::memcpy(copy, data, size);
  BBitmap* bitmap = BitmapDecoder::Decode(copy, size);
  if (bitmap != nullptr) {
    BRect bounds = bitmap->Bounds();
    int64_t width = bounds.IntegerWidth() + 1;
    int64_t height = bounds.IntegerHeight() + 1;
    if (bitmap->ColorSpace() != B_RGBA32 || !bitmap->IsValid() || bounds.left != 0 ||
        bounds.top != 0 || width > BitmapDecoder::kMaxSide || height > BitmapDecoder::kMaxSide ||
        width * height > BitmapDecoder::kMaxPixels) {
      std::abort();
    }
    // The last byte of every row is there to be read.
    const auto* bits = static_cast<const uint8_t*>(bitmap->Bits());
    volatile uint8_t sink = 0;
    for (int64_t y = 0; y < height; y++) {
      sink = sink ^ bits[y * bitmap->BytesPerRow() + width * 4 - 1];
    }
    delete bitmap;
  }
  std::free(copy);
  return 0;
}
