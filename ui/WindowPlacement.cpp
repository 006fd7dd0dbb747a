#include "ui/WindowPlacement.h"

#include <algorithm>
#include <numeric>

namespace {

bool Overlap(const BRect& a, const BRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

std::vector<BPoint> WindowPlacement::Arrange(const std::vector<Window>& windows, BRect screen) {
  const size_t count = windows.size();
  std::vector<BPoint> where(count);
  // From the top, then from the left: a window is only ever pushed away
  // from windows that come before it, so every push is down or right.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const BRect& ca = windows[a].content;
    const BRect& cb = windows[b].content;
    return ca.top != cb.top ? ca.top < cb.top : ca.left < cb.left;
  });
  struct Placed {
    BRect meant;  // where its content was meant to be
    BRect frame;  // its frame where it now is
  };
  std::vector<Placed> placed;
  for (size_t i : order) {
    const BRect& content = windows[i].content;
    const BRect& decorated = windows[i].decorated;
    // What the desktop adds on each side; never negative.
    const float left = std::max(0.0F, content.left - decorated.left);
    const float top = std::max(0.0F, content.top - decorated.top);
    const float right = std::max(0.0F, decorated.right - content.right);
    const float bottom = std::max(0.0F, decorated.bottom - content.bottom);
    BPoint corner(std::max(content.left, screen.left + left),
                  std::max(content.top, screen.top + top));
    auto frameAt = [&](BPoint p) {
      return BRect(p.x - left, p.y - top, p.x + content.Width() + right,
                   p.y + content.Height() + bottom);
    };
    // Each push clears one placed frame for good (pushes only go down or
    // right, away from it), so this ends within as many rounds as there are.
    for (size_t round = 0; round <= placed.size(); round++) {
      bool moved = false;
      for (const Placed& other : placed) {
        if (!Overlap(frameAt(corner), other.frame)) continue;
        // Meant to lie right of the other, level with it: further right;
        // otherwise further down.
        const bool beside = content.top <= other.meant.bottom && content.left > other.meant.right;
        if (beside) {
          corner.x = other.frame.right + 1 + left;
        } else {
          corner.y = other.frame.bottom + 1 + top;
        }
        moved = true;
      }
      if (!moved) break;
    }
    where[i] = corner;
    placed.push_back({content, frameAt(corner)});
  }
  return where;
}
