// Checks made on a picture file before it is decoded: the decoder fills a
// short TGA or BMP with zeros and does not verify PNG checksums, so a file
// must first be shown to hold every byte its header promises.
#pragma once

#include "support/SupportDefs.h"

class ImageCheck {
 public:
  // Whether `data` is a PNG whose chunks are whole, carry good checksums
  // and end with IEND; a BMP or TGA whose pixel data is all there.
  static bool IsComplete(const uint8* data, size_t size);

 private:
  static bool IsCompletePng(const uint8* data, size_t size);
  static bool IsCompleteBmp(const uint8* data, size_t size);
  static bool IsCompleteTga(const uint8* data, size_t size);
};
