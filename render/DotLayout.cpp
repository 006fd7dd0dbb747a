#include "render/DotLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Box pixel rows of the two round dots: the first and last dot pixel.
constexpr int32 kDot8[7][2] = {{2, 4}, {1, 5}, {0, 6}, {0, 6}, {0, 6}, {1, 5}, {2, 4}};
constexpr int32 kDot4[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};

// Offset coordinates (odd rows half a dot to the right) as cube ones.
struct Cube {
  double q, r, s;
};

Cube ToCube(DotPlace p) {
  const double q = p.column - (p.row - (p.row & 1)) / 2;
  return Cube{q, double(p.row), -q - p.row};
}

DotPlace Round(Cube c) {
  double q = std::round(c.q);
  double r = std::round(c.r);
  const double s = std::round(c.s);
  const double dq = std::abs(q - c.q);
  const double dr = std::abs(r - c.r);
  const double ds = std::abs(s - c.s);
  if (dq > dr && dq > ds)
    q = -r - s;
  else if (dr > ds)
    r = -q - s;
  const int32 row = static_cast<int32>(r);
  return DotPlace{static_cast<int32>(q) + (row - (row & 1)) / 2, row};
}

}  // namespace

DotLayout::DotLayout(int32 dotSize, int32 fieldWidth, int32 fieldHeight, int32 pictureWidth,
                     int32 pictureHeight)
    : fDotSize(dotSize == 2 || dotSize == 4 || dotSize == 8 ? dotSize : 1),
      fBoxWidth(fDotSize),
      fBoxHeight(fDotSize == 8 ? 7 : fDotSize),
      fFieldWidth(std::max<int32>(fieldWidth, 0)),
      fPictureWidth(std::max<int32>(pictureWidth, 0)),
      fPictureHeight(std::max<int32>(pictureHeight, 0)),
      fPainted(0),
      fColumns(0),
      fRows(0) {
  // The middle buffer, as the first frame sizes it: rows of whole words of
  // four-bit states.
  const int32 w = std::min(fFieldWidth, fPictureWidth / fBoxWidth);
  const int32 h = std::min(std::max<int32>(fieldHeight, 0), fPictureHeight / fBoxHeight);
  if (w <= 0 || h <= 0) return;
  const int32 middleWidth = (w + 7) / 8 * 8;
  // The first stage fills whole groups of eight; the second paints an even
  // number of dots per row.
  const int32 filled = std::min(middleWidth, fFieldWidth) / 8 * 8;
  fPainted = std::min(fPictureWidth / fBoxWidth, middleWidth) & ~1;
  if (fPainted < 2) fPainted = 0;
  fColumns = std::min(fPainted, filled);
  fRows = fColumns > 0 ? h : 0;
}

bool DotLayout::InDot(int32 dx, int32 dy) const {
  switch (fDotSize) {
    case 8:
      return dx >= kDot8[dy][0] && dx <= kDot8[dy][1];
    case 4:
      return dx >= kDot4[dy][0] && dx <= kDot4[dy][1];
    default:
      return true;
  }
}

bool DotLayout::DotAt(int32 x, int32 y, DotPlace* dot) const {
  if (x < 0 || y < 0) return false;
  const int32 row = y / fBoxHeight;
  if (row >= fRows) return false;
  // Odd rows start with the clear half of a box, and their last dot is cut
  // where the even rows end.
  const int32 shift = (row & 1) != 0 ? fBoxWidth / 2 : 0;
  if (x < shift || x >= fPainted * fBoxWidth) return false;
  const int32 column = (x - shift) / fBoxWidth;
  if (column >= fColumns) return false;
  if (!InDot(x - shift - column * fBoxWidth, y - row * fBoxHeight)) return false;
  if (dot != nullptr) *dot = DotPlace{column, row};
  return true;
}

bool DotLayout::NearestDot(int32 x, int32 y, DotPlace* dot) const {
  if (x < 0 || y < 0 || x >= fPictureWidth || y >= fPictureHeight) return false;
  if (DotAt(x, y, dot)) return true;
  const int32 reach = std::max(fBoxWidth, fBoxHeight);
  int32 best = -1;
  for (int32 dy = -reach; dy <= reach; dy++) {
    for (int32 dx = -reach; dx <= reach; dx++) {
      const int32 distance = dx * dx + dy * dy;
      DotPlace found;
      if ((best < 0 || distance < best) && DotAt(x + dx, y + dy, &found)) {
        best = distance;
        if (dot != nullptr) *dot = found;
      }
    }
  }
  return best >= 0;
}

void DotLayout::CellOf(DotPlace dot, int32* x, int32* y) const {
  // Row i of dots reads the field from cell i * width - floor(i / 2) on.
  const int64 at = int64(dot.row) * fFieldWidth + dot.column - dot.row / 2;
  *x = fFieldWidth > 0 ? static_cast<int32>(at % fFieldWidth) : 0;
  *y = fFieldWidth > 0 ? static_cast<int32>(at / fFieldWidth) : 0;
}

bool DotLayout::CellAt(int32 x, int32 y, int32* cellX, int32* cellY) const {
  DotPlace dot;
  if (!NearestDot(x, y, &dot)) return false;
  CellOf(dot, cellX, cellY);
  return true;
}

void DotLayout::Line(DotPlace from, DotPlace to, std::vector<DotPlace>* dots) {
  const Cube a = ToCube(from);
  const Cube b = ToCube(to);
  const int32 steps =
      static_cast<int32>(std::max({std::abs(a.q - b.q), std::abs(a.r - b.r), std::abs(a.s - b.s)}));
  // A nudge off the exact middle keeps rounding on one side all the way.
  const Cube start{a.q + 1e-6, a.r + 2e-6, a.s - 3e-6};
  for (int32 i = 0; i <= steps; i++) {
    const double t = steps == 0 ? 0.0 : double(i) / steps;
    dots->push_back(i == steps ? to
                               : Round(Cube{start.q + (b.q - a.q) * t, start.r + (b.r - a.r) * t,
                                            start.s + (b.s - a.s) * t}));
  }
}
