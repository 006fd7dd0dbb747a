// A point in the inclusive coordinate space of views and windows.
#pragma once

#include "support/SupportDefs.h"

// Only declared here, because Rect.h includes this header; ConstrainTo is defined there, where
// BRect is complete.
class BRect;

class BPoint {
 public:
  float x;
  float y;

  constexpr BPoint() : x(0), y(0) {}
  constexpr BPoint(float X, float Y) : x(X), y(Y) {}

  void Set(float X, float Y) {
    x = X;
    y = Y;
  }
  void ConstrainTo(BRect rect);

  BPoint operator+(const BPoint& p) const { return BPoint(x + p.x, y + p.y); }
  BPoint operator-(const BPoint& p) const { return BPoint(x - p.x, y - p.y); }
  BPoint operator-() const { return BPoint(-x, -y); }
  BPoint& operator+=(const BPoint& p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  BPoint& operator-=(const BPoint& p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  // Exact comparison without a tolerance: points that differ by a rounding error are unequal, and
  // a NaN coordinate makes a point unequal even to itself.
  bool operator==(const BPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const BPoint& p) const { return !(*this == p); }
};

inline constexpr BPoint B_ORIGIN(0, 0);
