/*
 * Stores a set of pixels as a list of half-open integer rectangles and leaves the set arithmetic
 * to rect_list. BRect arguments are converted on the way in, and the results go back to inclusive
 * edges on the way out. Each region owns its list alone: constructors allocate it, assignment
 * copies its contents and the destructor frees it.
 */
#include "interface/Region.h"

#include "interface/private/RectList.h"

BRegion::BRegion() : fRects(new std::vector<IntRect>()) {}

BRegion::BRegion(const BRegion& other) : fRects(new std::vector<IntRect>(*other.fRects)) {}

BRegion::BRegion(BRect rect) : BRegion() { Set(rect); }

BRegion::~BRegion() { delete fRects; }

BRegion& BRegion::operator=(const BRegion& other) {
  if (this != &other) *fRects = *other.fRects;
  return *this;
}

// The same pixels may be split into different rectangles, so comparing the lists entry by entry
// would not do.
bool BRegion::operator==(const BRegion& other) const {
  // Equal sets: nothing of either lies outside the other.
  std::vector<IntRect> a = *fRects;
  for (const IntRect& r : *other.fRects)
    rect_list::Subtract(&a, r);
  std::vector<IntRect> b = *other.fRects;
  for (const IntRect& r : *fRects)
    rect_list::Subtract(&b, r);
  return a.empty() && b.empty();
}

BRect BRegion::Frame() const { return rect_list::Bounds(*fRects).ToRect(1); }

clipping_rect BRegion::FrameInt() const {
  IntRect b = rect_list::Bounds(*fRects);
  // From half-open to inclusive: an x1 of 512 becomes a right of 511.
  return clipping_rect{b.x0, b.y0, b.x1 - 1, b.y1 - 1};
}

BRect BRegion::RectAt(int32 index) const {
  if (index < 0 || index >= CountRects()) return BRect();
  return (*fRects)[static_cast<size_t>(index)].ToRect(1);
}

clipping_rect BRegion::RectAtInt(int32 index) const {
  // An index out of range gives an invalid rectangle, with right below left.
  if (index < 0 || index >= CountRects()) return clipping_rect{0, 0, -1, -1};
  const IntRect& r = (*fRects)[static_cast<size_t>(index)];
  return clipping_rect{r.x0, r.y0, r.x1 - 1, r.y1 - 1};
}

int32 BRegion::CountRects() const { return static_cast<int32>(fRects->size()); }

void BRegion::Set(BRect rect) {
  fRects->clear();
  Include(rect);
}

void BRegion::MakeEmpty() { fRects->clear(); }

bool BRegion::Intersects(BRect rect) const {
  IntRect r = IntRect::FromRect(rect, 1);
  for (const IntRect& a : *fRects) {
    if (!a.Intersect(r).IsEmpty()) return true;
  }
  return false;
}

bool BRegion::Contains(BPoint point) const {
  // Rounds to the nearest pixel, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return Contains(static_cast<int32>(std::lround(point.x)),
                  static_cast<int32>(std::lround(point.y)));
}

bool BRegion::Contains(int32 x, int32 y) const { return rect_list::Contains(*fRects, x, y); }

void BRegion::Include(BRect rect) { rect_list::Include(fRects, IntRect::FromRect(rect, 1)); }

void BRegion::Include(const BRegion* region) {
  // Including a region in itself changes nothing, and the loop below would walk the very list it
  // modifies.
  if (region == nullptr || region == this) return;
  for (const IntRect& r : *region->fRects)
    rect_list::Include(fRects, r);
}

void BRegion::Exclude(BRect rect) { rect_list::Subtract(fRects, IntRect::FromRect(rect, 1)); }

void BRegion::Exclude(const BRegion* region) {
  if (region == nullptr) return;
  // Handled apart, since the loop would otherwise shrink the list it is walking.
  if (region == this) {
    MakeEmpty();
    return;
  }
  for (const IntRect& r : *region->fRects)
    rect_list::Subtract(fRects, r);
}

void BRegion::IntersectWith(const BRegion* region) {
  if (region == nullptr || region == this) return;
  rect_list::Intersect(fRects, *region->fRects);
}

void BRegion::OffsetBy(float dx, float dy) {
  int32 x = static_cast<int32>(std::lround(dx));
  int32 y = static_cast<int32>(std::lround(dy));
  // One whole-pixel shift for all rectangles keeps them disjoint.
  for (IntRect& r : *fRects)
    r = r.Offset(x, y);
}

// This is the live list, not a copy: it changes with the region and dies with it.
const std::vector<IntRect>& BRegion::Rects() const { return *fRects; }
