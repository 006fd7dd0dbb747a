/*
 * Describes pixel memory as PixelMap values that point at the caller's bits, so a map is usable
 * only while those pixels exist.
 */
#include "render/Maps.h"

#include "interface/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

int32 pixel_size(color_space space) {
  switch (space) {
    case B_GRAY8:
    case B_CMAP8:
      return 8;
    case B_RGB16:
    case B_RGB15:
    case B_RGBA15:
    case B_RGB16_BIG:
    case B_RGB15_BIG:
    case B_RGBA15_BIG:
      return 16;
    case B_RGB32:
    case B_RGBA32:
    case B_RGB32_BIG:
    case B_RGBA32_BIG:
      return 32;
    default:
      return 1;
  }
}

// Bounds are inclusive, hence the added 1: edges 0 and 639 give 640, while 0 and -1 give 0. The
// sum is done in double and capped, because converting an out-of-range value to int32 is
// undefined.
int32 extent(float low, float high) {
  const double size = double(std::ceil(high - low)) + 1;
  if (!(size > 0))  // NaN too
    return 0;
  return size < double(INT32_MAX) ? static_cast<int32>(size) : INT32_MAX;
}

}  // namespace

PixelMap GetPixelMap(const BBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Bits() == nullptr) return PixelMap();
  const BRect bounds = bitmap->Bounds();
  return PixelMap(bitmap->Bits(), 0, 8 * bitmap->BytesPerRow(), extent(bounds.left, bounds.right),
                  extent(bounds.top, bounds.bottom), pixel_size(bitmap->ColorSpace()));
}

// The rectangle is not clipped to the map, so callers must keep it inside.
PixelMap GetPixelMap(const PixelMap* map, int32 left, int32 top, int32 right, int32 bottom) {
  if (map == nullptr) return PixelMap();
  return PixelMap(map->bits, map->BitsOffset(left, top), map->bitsPerRow,
                  std::max<int32>(right - left, 0), std::max<int32>(bottom - top, 0),
                  map->pixelSize);
}
