// A half-open rectangle of device pixels: x0 <= x < x1, y0 <= y < y1. The
// painter and the server work in these; views speak inclusive BRects.
#pragma once

#include "interface/Rect.h"

#include <algorithm>
#include <cmath>

struct IntRect {
  int32 x0 = 0;
  int32 y0 = 0;
  int32 x1 = 0;
  int32 y1 = 0;

  constexpr IntRect() = default;
  constexpr IntRect(int32 X0, int32 Y0, int32 X1, int32 Y1) : x0(X0), y0(Y0), x1(X1), y1(Y1) {}

  // Coordinates far outside any framebuffer are held at a distance that
  // keeps every product with a scale within 32 bits.
  static int32 Coordinate(float v) {
    if (!(v == v)) return 0;  // NaN
    return static_cast<int32>(std::lround(std::clamp(v, -kFar, kFar)));
  }
  static constexpr float kFar = 1 << 24;

  // The pixels whose centres an inclusive rectangle covers, at a scale.
  static IntRect FromRect(BRect r, int32 scale) {
    if (!r.IsValid()) return IntRect();
    auto lo = [](float v) { return Coordinate(v); };
    return IntRect(lo(r.left) * scale, lo(r.top) * scale, (lo(r.right) + 1) * scale,
                   (lo(r.bottom) + 1) * scale);
  }
  // The inclusive rectangle in logical units that covers these pixels.
  BRect ToRect(int32 scale) const {
    if (IsEmpty()) return BRect();
    auto down = [scale](int32 v) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); };
    return BRect(down(x0), down(y0), down(x1 - 1), down(y1 - 1));
  }

  constexpr bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
  constexpr int32 Width() const { return x1 - x0; }
  constexpr int32 Height() const { return y1 - y0; }
  constexpr bool Contains(int32 x, int32 y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }

  IntRect Intersect(const IntRect& o) const {
    IntRect r(std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1));
    return r.IsEmpty() ? IntRect() : r;
  }
  IntRect Union(const IntRect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return IntRect(std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1));
  }
  IntRect Offset(int32 dx, int32 dy) const { return IntRect(x0 + dx, y0 + dy, x1 + dx, y1 + dy); }
  bool operator==(const IntRect& o) const {
    return (IsEmpty() && o.IsEmpty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
  }
};
