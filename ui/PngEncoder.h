// A picture of 0xAARRGGBB words as the bytes of an opaque RGB PNG file,
// made in memory so that the file itself can be written safely.
#pragma once

#include "support/SupportDefs.h"

#include <string>

class PngEncoder {
 public:
  // Rows of `width` words, one after another. False (and `png` empty) for
  // no picture or when libpng fails.
  static bool Encode(const uint32* pixels, int32 width, int32 height, std::string* png);
};
