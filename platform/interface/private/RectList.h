// Sets of pixels as lists of disjoint half-open rectangles: the algebra
// behind clipping and BRegion.
#pragma once

#include "interface/private/IntRect.h"

#include <vector>

namespace rect_list {

// Appends to `out` the parts of `a` outside `cut`.
inline void SubtractOne(const IntRect& a, const IntRect& cut, std::vector<IntRect>* out) {
  IntRect c = a.Intersect(cut);
  if (c.IsEmpty()) {
    out->push_back(a);
    return;
  }
  // Full-width bands above and below come first, then the pieces beside the cut, so no two
  // overlap. Cutting (2, 3, 5, 6) from (0, 0, 10, 10) leaves (0, 0, 10, 3), (0, 6, 10, 10), (0, 3,
  // 2, 6) and (5, 3, 10, 6).
  if (a.y0 < c.y0) out->push_back(IntRect(a.x0, a.y0, a.x1, c.y0));
  if (c.y1 < a.y1) out->push_back(IntRect(a.x0, c.y1, a.x1, a.y1));
  if (a.x0 < c.x0) out->push_back(IntRect(a.x0, c.y0, c.x0, c.y1));
  if (c.x1 < a.x1) out->push_back(IntRect(c.x1, c.y0, a.x1, c.y1));
}

inline void Subtract(std::vector<IntRect>* list, const IntRect& cut) {
  if (cut.IsEmpty()) return;
  std::vector<IntRect> out;
  out.reserve(list->size() + 4);
  for (const IntRect& a : *list)
    SubtractOne(a, cut, &out);
  list->swap(out);
}

inline void Intersect(std::vector<IntRect>* list, const IntRect& with) {
  size_t n = 0;
  for (const IntRect& a : *list) {
    IntRect c = a.Intersect(with);
    // Packs the survivors in place; n never passes the rectangle being read.
    if (!c.IsEmpty()) (*list)[n++] = c;
  }
  list->resize(n);
}

// Two lists that are each disjoint give a disjoint result, as each pair covers separate pixels.
inline void Intersect(std::vector<IntRect>* list, const std::vector<IntRect>& with) {
  std::vector<IntRect> out;
  for (const IntRect& a : *list) {
    for (const IntRect& b : with) {
      IntRect c = a.Intersect(b);
      if (!c.IsEmpty()) out.push_back(c);
    }
  }
  list->swap(out);
}

// Adds only the parts of r the list does not yet cover, which keeps it disjoint; a fully covered r
// changes nothing.
inline void Include(std::vector<IntRect>* list, const IntRect& r) {
  if (r.IsEmpty()) return;
  std::vector<IntRect> pieces{r};
  for (const IntRect& a : *list) {
    Subtract(&pieces, a);
    if (pieces.empty()) return;
  }
  list->insert(list->end(), pieces.begin(), pieces.end());
}

inline IntRect Bounds(const std::vector<IntRect>& list) {
  IntRect b;
  for (const IntRect& a : list)
    b = b.Union(a);
  return b;
}

inline bool Contains(const std::vector<IntRect>& list, int32 x, int32 y) {
  for (const IntRect& a : list) {
    if (a.Contains(x, y)) return true;
  }
  return false;
}

}  // namespace rect_list
