// Writes 0xAARRGGBB pixels to a PNG file (opaque RGB), so that a picture a
// test read back can be looked at.
#pragma once

#include "support/SupportDefs.h"

class PngWriter {
 public:
  static status_t Write(const char* path, const uint32* pixels, int32 width, int32 height,
                        int32 stride);
};
