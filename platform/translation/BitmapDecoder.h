// Turns the bytes of a TGA, PNG or BMP file into a B_RGBA32 bitmap. Files
// that are cut short, damaged, or whose pictures are larger than kMaxSide
// on a side or kMaxPixels in all give null; nothing is decoded before the
// size is known to be sane.
#pragma once

#include "support/SupportDefs.h"

class BBitmap;

class BitmapDecoder {
 public:
  static constexpr int32 kMaxSide = 16384;
  static constexpr int64 kMaxPixels = int64{1} << 24;

  // A new bitmap the caller deletes, or null.
  static BBitmap* Decode(const uint8* data, size_t size);
};
