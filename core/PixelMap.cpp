/*
 * Prints four layout fields of a map, each cast to long to match its %ld.
 */
#include "core/PixelMap.h"

#include <cstdio>

void PixelMap::DumpInfo() const {
  std::printf("bits per row %ld\n", static_cast<long>(bitsPerRow));
  std::printf("pixel size %ld\n", static_cast<long>(pixelSize));
  std::printf("width %ld\n", static_cast<long>(width));
  std::printf("height %ld\n", static_cast<long>(height));
}
