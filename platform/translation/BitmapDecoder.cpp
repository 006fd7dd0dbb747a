/*
 * Decodes in stages that run from cheap to costly. The header alone gives the size, which is held
 * against the limits, then ImageCheck walks the raw bytes, and only then does stb_image unpack the
 * picture as four channels. The result is copied row by row into a new BBitmap, with red and blue
 * swapped on the way.
 */
#include "translation/BitmapDecoder.h"

#include "interface/Bitmap.h"
#include "translation/ImageCheck.h"

#include <stb/stb_image.h>

#include <climits>

BBitmap* BitmapDecoder::Decode(const uint8* data, size_t size) {
  if (data == nullptr || size == 0 || size > INT_MAX) return nullptr;
  int length = static_cast<int>(size);
  int width = 0;
  int height = 0;
  int components = 0;
  if (stbi_info_from_memory(data, length, &width, &height, &components) == 0) return nullptr;
  // The sides alone would let 16384 x 16384 through, so the area is capped too: 16384 x 1024 is
  // exactly kMaxPixels and passes, 16384 x 1025 does not.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<int64>(width) * height > kMaxPixels) {
    return nullptr;
  }
  if (!ImageCheck::IsComplete(data, size)) return nullptr;
  int decodedWidth = 0;
  int decodedHeight = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &components, 4);
  if (pixels == nullptr) return nullptr;
  BBitmap* bitmap = nullptr;
  // The copy below walks the decoder's buffer by the header's size, so both sizes must agree.
  if (decodedWidth == width && decodedHeight == height) {
    // A BRect includes its right and bottom edges, hence the minus one.
    bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
    if (!bitmap->IsValid()) {
      delete bitmap;
      bitmap = nullptr;
    }
  }
  if (bitmap != nullptr) {
    // The decoder gives R, G, B, A bytes; a B_RGBA32 pixel is B, G, R, A.
    auto* bits = static_cast<uint8*>(bitmap->Bits());
    for (int y = 0; y < height; y++) {
      const stbi_uc* src = pixels + static_cast<size_t>(y) * width * 4;
      // The bitmap's rows may be longer than width * 4, so its own row length is used here.
      uint8* dst = bits + static_cast<size_t>(y) * bitmap->BytesPerRow();
      for (int x = 0; x < width; x++, src += 4, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
      }
    }
  }
  stbi_image_free(pixels);
  return bitmap;
}
