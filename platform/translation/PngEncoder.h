// Pictures of 0xAARRGGBB words as the bytes of a PNG file. Opaque pictures
// drop the alpha byte and come out as RGB; the others keep it as
// straight (not premultiplied) alpha.
#pragma once

#include "support/SupportDefs.h"

#include <string>

class PngEncoder {
 public:
  enum Alpha { kOpaque, kKeepAlpha };

  // Rows of `width` words, one after another. False (and `png` empty) for
  // no picture, one too large for a PNG, or when libpng fails.
  static bool Encode(const uint32* pixels, int32 width, int32 height, std::string* png,
                     Alpha alpha = kOpaque);
  // The same, written to the file at `path` through a safe save and typed
  // image/png. B_BAD_VALUE for no picture.
  static status_t WriteFile(const char* path, const uint32* pixels, int32 width, int32 height,
                            Alpha alpha = kOpaque);

 private:
  PngEncoder() = delete;
};
