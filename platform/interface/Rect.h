// A rectangle whose edges are inclusive: (0, 0, 511, 511) covers 512 x 512
// pixels. A rectangle with right < left or bottom < top is invalid (empty).
#pragma once

#include "interface/Point.h"

#include <algorithm>
#include <cmath>

class BRect {
 public:
  float left;
  float top;
  float right;
  float bottom;

  // The default is invalid, with right one less than left, so it covers no pixel.
  constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
  constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr BRect(BPoint leftTop, BPoint rightBottom)
      : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

  void Set(float l, float t, float r, float b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }

  BPoint LeftTop() const { return BPoint(left, top); }
  BPoint RightBottom() const { return BPoint(right, bottom); }
  BPoint LeftBottom() const { return BPoint(left, bottom); }
  BPoint RightTop() const { return BPoint(right, top); }

  // The distance between the edges, one less than the pixels covered: 0 to 511 gives 511 for 512
  // pixels. Code that needs a pixel count adds 1.
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  int32 IntegerWidth() const { return static_cast<int32>(std::ceil(right - left)); }
  int32 IntegerHeight() const { return static_cast<int32>(std::ceil(bottom - top)); }
  // Equal edges are valid and cover a single pixel.
  bool IsValid() const { return left <= right && top <= bottom; }

  // Changes this rectangle and returns it for chaining. Negative amounts grow it; too large an
  // inset makes it invalid, as 0 to 9 inset by 6 becomes 6 to 3.
  BRect& InsetBy(float dx, float dy) {
    left += dx;
    top += dy;
    right -= dx;
    bottom -= dy;
    return *this;
  }
  BRect& OffsetBy(float dx, float dy) {
    left += dx;
    top += dy;
    right += dx;
    bottom += dy;
    return *this;
  }
  BRect& OffsetBy(BPoint p) { return OffsetBy(p.x, p.y); }
  BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
  BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
  BRect InsetByCopy(float dx, float dy) const {
    BRect r(*this);
    return r.InsetBy(dx, dy);
  }
  BRect OffsetByCopy(float dx, float dy) const {
    BRect r(*this);
    return r.OffsetBy(dx, dy);
  }
  BRect OffsetToCopy(float x, float y) const {
    BRect r(*this);
    return r.OffsetTo(x, y);
  }
  BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

  // Intersection and union.
  BRect operator&(BRect r) const {
    // Rectangles that do not meet give an invalid result: 0 to 9 with 20 to 29 yields left 20 and
    // right 9. Intersects relies on this.
    return BRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom));
  }
  BRect operator|(BRect r) const {
    // The smallest rectangle around both, including the gap between them.
    return BRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                 std::max(bottom, r.bottom));
  }
  bool Intersects(BRect r) const { return (*this & r).IsValid(); }
  // All four edges belong to the rectangle, so neighbours that share an edge both contain the
  // points on it.
  bool Contains(BPoint p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  bool Contains(BRect r) const {
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
  }

  bool operator==(BRect r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(BRect r) const { return !(*this == r); }
};

inline void BPoint::ConstrainTo(BRect r) {
  // The upper limit is applied first, so left and top win if the rectangle is invalid. With 0 to
  // 9, an x of 30 becomes 9.
  x = std::max(std::min(x, r.right), r.left);
  y = std::max(std::min(y, r.bottom), r.top);
}
