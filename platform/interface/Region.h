// A set of whole pixels, kept as disjoint rectangles. Coordinates are
// rounded to whole pixels; rectangles are inclusive, as everywhere.
#pragma once

#include "interface/Rect.h"

#include <vector>

struct IntRect;

struct clipping_rect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};

class BRegion {
 public:
  BRegion();
  BRegion(const BRegion& other);
  explicit BRegion(BRect rect);
  ~BRegion();
  BRegion& operator=(const BRegion& other);
  bool operator==(const BRegion& other) const;

  BRect Frame() const;
  clipping_rect FrameInt() const;
  BRect RectAt(int32 index) const;
  clipping_rect RectAtInt(int32 index) const;
  int32 CountRects() const;

  void Set(BRect rect);
  void MakeEmpty();

  bool Intersects(BRect rect) const;
  bool Contains(BPoint point) const;
  bool Contains(int32 x, int32 y) const;

  void Include(BRect rect);
  void Include(const BRegion* region);
  void Exclude(BRect rect);
  void Exclude(const BRegion* region);
  void IntersectWith(const BRegion* region);
  void OffsetBy(float dx, float dy);

  // Half-open integer rectangles; the Interface Kit's own access.
  const std::vector<IntRect>& Rects() const;

 private:
  std::vector<IntRect>* fRects;
};
