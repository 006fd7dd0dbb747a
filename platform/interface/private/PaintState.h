// What a drawing call paints with: colours as 0xAARRGGBB words, the drawing
// mode, the pattern that picks high or low colour per pixel, and the pen.
#pragma once

#include "interface/InterfaceDefs.h"

struct PaintState {
  uint32 high = 0xff000000;
  uint32 low = 0xffffffff;
  drawing_mode mode = B_OP_COPY;
  pattern pat = B_SOLID_HIGH;
  int32 penSize = 1;  // device pixels, at least 1
  source_alpha srcAlpha = B_PIXEL_ALPHA;
  alpha_function alphaFunc = B_ALPHA_OVERLAY;

  static uint32 Pack(rgb_color c) {
    return (static_cast<uint32>(c.alpha) << 24) | (static_cast<uint32>(c.red) << 16) |
           (static_cast<uint32>(c.green) << 8) | c.blue;
  }
  static rgb_color Unpack(uint32 p) {
    return rgb_color{static_cast<uint8>(p >> 16), static_cast<uint8>(p >> 8), static_cast<uint8>(p),
                     static_cast<uint8>(p >> 24)};
  }
};
