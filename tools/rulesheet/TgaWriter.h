// Uncompressed 32-bit TGA files, top row first, from 0xAARRGGBB pixels.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

class TgaWriter {
 public:
  // The bytes of the file; empty when the size cannot be a TGA picture.
  static std::vector<uint8> Encode(const uint32* pixels, int32 width, int32 height);

  static bool Write(const char* path, const uint32* pixels, int32 width, int32 height);
};
