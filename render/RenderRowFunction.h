// A row function: turns one row of source pixels into one row of destination
// pixels. The colour-state methods are row functions from the one-bit cell
// field to the four-bit middle buffer.
#pragma once

#include "support/SupportDefs.h"

class RenderRowFunction {
 public:
  RenderRowFunction(int32 srcPixelSize, int32 dstPixelSize, int32 scaleX, int32 scaleY);
  virtual ~RenderRowFunction();

  RenderRowFunction(const RenderRowFunction&) = delete;
  RenderRowFunction& operator=(const RenderRowFunction&) = delete;

  // Reads `count` pixels from bit `position` of `source` (32-bit words, the
  // first pixel in the most significant bit) and updates the row that begins
  // at the 32-bit word `destination`. `dstBitsPerRow` is the destination's
  // row length in bits.
  virtual void operator()(const uint32* source, int32 position, void* destination, int32 count,
                          int32 dstBitsPerRow) = 0;

  int32 srcPixelSize;
  int32 dstPixelSize;
  int32 scaleX;
  int32 scaleY;
};
