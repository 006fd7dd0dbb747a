// Per-pixel arithmetic of the drawing modes on 0xAARRGGBB words.
#pragma once

#include "interface/private/PaintState.h"

#include <algorithm>

namespace pixel_ops {

inline constexpr uint32 kOpaque = 0xff000000;
inline constexpr uint32 kTransparentMagic32 = 0x00777477;

inline uint32 Div255(uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// dst moved towards src by a/255.
inline uint32 Blend(uint32 dst, uint32 src, uint32 a) {
  if (a >= 255) return src | kOpaque;
  if (a == 0) return dst | kOpaque;
  uint32 na = 255 - a;
  uint32 r = Div255(((src >> 16) & 0xff) * a + ((dst >> 16) & 0xff) * na);
  uint32 g = Div255(((src >> 8) & 0xff) * a + ((dst >> 8) & 0xff) * na);
  uint32 b = Div255((src & 0xff) * a + (dst & 0xff) * na);
  return kOpaque | (r << 16) | (g << 8) | b;
}

template <typename F>
inline uint32 PerChannel(uint32 d, uint32 s, F f) {
  uint32 r = f((d >> 16) & 0xff, (s >> 16) & 0xff);
  uint32 g = f((d >> 8) & 0xff, (s >> 8) & 0xff);
  uint32 b = f(d & 0xff, s & 0xff);
  return kOpaque | (r << 16) | (g << 8) | b;
}

// Combines one pixel. `isSource` says whether the pixel belongs to the
// shape's foreground (a high-colour pattern bit, or a bitmap pixel that is
// not the transparent magic); `alpha` weighs B_OP_ALPHA.
inline uint32 Apply(uint32 d, uint32 src, bool isSource, uint32 alpha, const PaintState& s) {
  switch (s.mode) {
    case B_OP_COPY:
      return src | kOpaque;
    case B_OP_OVER:
      return isSource ? (src | kOpaque) : d;
    case B_OP_ERASE:
      return isSource ? (s.low | kOpaque) : d;
    case B_OP_INVERT:
      return isSource ? ((~d & 0x00ffffff) | kOpaque) : d;
    case B_OP_ADD:
      return PerChannel(d, src, [](uint32 a, uint32 b) { return std::min<uint32>(a + b, 255); });
    case B_OP_SUBTRACT:
      return PerChannel(d, src, [](uint32 a, uint32 b) { return a > b ? a - b : 0; });
    case B_OP_BLEND:
      return PerChannel(d, src, [](uint32 a, uint32 b) { return (a + b) / 2; });
    case B_OP_MIN:
      return PerChannel(d, src, [](uint32 a, uint32 b) { return std::min(a, b); });
    case B_OP_MAX:
      return PerChannel(d, src, [](uint32 a, uint32 b) { return std::max(a, b); });
    case B_OP_SELECT: {
      uint32 h = s.high | kOpaque;
      uint32 l = s.low | kOpaque;
      uint32 dd = d | kOpaque;
      if (dd == h) return l;
      if (dd == l) return h;
      return d;
    }
    case B_OP_ALPHA:
      return isSource ? Blend(d, src, alpha) : d;
  }
  return d;
}

}  // namespace pixel_ops
