// Pixel maps of platform bitmaps, and sub-maps of maps.
#pragma once

#include "core/PixelMap.h"
#include "support/SupportDefs.h"

class BBitmap;

// The map of a bitmap's pixels: one byte per pixel for the 8-bit spaces,
// 16 or 32 bits for the 16- and 32-bit spaces, and 1 for every other space.
// A missing bitmap, or one without pixels, gives the empty map.
PixelMap GetPixelMap(const BBitmap* bitmap);

// The sub-map whose pixel (0, 0) is pixel (left, top) of `map`; right and
// bottom are exclusive. An inverted rectangle gives a map of no size.
PixelMap GetPixelMap(const PixelMap* map, int32 left, int32 top, int32 right, int32 bottom);
