// One rendered glyph: an 8-bit coverage mask placed relative to the pen on
// the baseline, and the pen's advance in device pixels.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

struct GlyphBitmap {
  int32 left = 0;  // from the pen to the mask's left edge
  int32 top = 0;   // from the baseline up to the mask's top edge
  int32 width = 0;
  int32 height = 0;
  int32 advance = 0;            // whole pixels
  std::vector<uint8> coverage;  // width * height
};
