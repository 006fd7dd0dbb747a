#include "render/PictureGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The first and last dot pixel of each pixel row of a box.
constexpr int32 kDot8[7][2] = {{2, 4}, {1, 5}, {0, 6}, {0, 6}, {0, 6}, {1, 5}, {2, 4}};
constexpr int32 kDot4[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};

// Offset coordinates (odd rows half a box to the right) as cube ones, for
// lines on the hexagonal grid.
struct Cube {
  double q, r, s;
};

Cube ToCube(PictureGeometry::Box p) {
  const double q = p.x - (p.b - (p.b & 1)) / 2;
  return Cube{q, double(p.b), -q - p.b};
}

PictureGeometry::Box Round(Cube c) {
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
  const int32 b = static_cast<int32>(r);
  return PictureGeometry::Box{static_cast<int32>(q) + (b - (b & 1)) / 2, b};
}

}  // namespace

PictureGeometry::PictureGeometry(int32 pictureWidth, int32 pictureHeight, int32 scaleX,
                                 int32 scaleY, int32 fieldWidth, int32 fieldHeight,
                                 int32 firstShown)
    : fPictureWidth(std::max(pictureWidth, 0)),
      fPictureHeight(std::max(pictureHeight, 0)),
      fScaleX(std::max(scaleX, 1)),
      fScaleY(std::max(scaleY, 1)),
      fFieldWidth(std::max(fieldWidth, 0)),
      fFieldHeight(std::max(fieldHeight, 0)),
      fFirstShown(std::clamp(firstShown, 0, std::max(pictureWidth, 0))),
      fDotSize(fScaleX == 8 && fScaleY == 7   ? 8
               : fScaleX == 4 && fScaleY == 4 ? 4
                                              : 1) {
  // The dot renderers paint whole source bytes: an even number of boxes.
  fBoxes = std::min(fPictureWidth / fScaleX, fFieldWidth) & ~1;
  fRows = std::min(fPictureHeight / fScaleY, fFieldHeight);
}

bool PictureGeometry::CellOfBox(int32 x, int32 b, int32* row, int32* column) const {
  if (x < 0 || x >= fBoxes || b < 0 || b >= fRows) return false;
  const int64 position = static_cast<int64>(b) * fFieldWidth + x - b / 2;
  const int32 bufferRow = static_cast<int32>(position / fFieldWidth);
  *column = static_cast<int32>(position % fFieldWidth);
  // Buffer row 0 is the ghost of the last real row.
  *row = bufferRow == 0 ? fFieldHeight - 1 : bufferRow - 1;
  return true;
}

bool PictureGeometry::BoxAt(int32 px, int32 py, int32* x, int32* b) const {
  if (px < 0 || py < 0) return false;
  const int32 boxRow = py / fScaleY;
  const int32 shifted = px - (boxRow % 2 == 1 ? fScaleX / 2 : 0);
  // Odd rows leave the right half of their last box unpainted.
  if (boxRow >= fRows || shifted < 0 || px >= fBoxes * fScaleX) return false;
  const int32 box = shifted / fScaleX;
  if (box >= fBoxes) return false;
  *x = box;
  *b = boxRow;
  return true;
}

bool PictureGeometry::DotAt(int32 px, int32 py, int32* x, int32* b) const {
  int32 box = 0;
  int32 boxRow = 0;
  if (!BoxAt(px, py, &box, &boxRow)) return false;
  const int32 dx = px - BoxLeft(box, boxRow);
  const int32 dy = py - BoxTop(boxRow);
  if (fDotSize == 8 && (dx < kDot8[dy][0] || dx > kDot8[dy][1])) return false;
  if (fDotSize == 4 && (dx < kDot4[dy][0] || dx > kDot4[dy][1])) return false;
  *x = box;
  *b = boxRow;
  return true;
}

bool PictureGeometry::NearestDot(int32 px, int32 py, int32* x, int32* b) const {
  if (px < 0 || py < 0 || px >= fPictureWidth || py >= fPictureHeight) return false;
  if (DotAt(px, py, x, b)) return true;
  const int32 reach = std::max(fScaleX, fScaleY);
  int32 best = -1;
  for (int32 dy = -reach; dy <= reach; dy++) {
    for (int32 dx = -reach; dx <= reach; dx++) {
      const int32 distance = dx * dx + dy * dy;
      int32 fx = 0;
      int32 fb = 0;
      if ((best < 0 || distance < best) && DotAt(px + dx, py + dy, &fx, &fb)) {
        best = distance;
        *x = fx;
        *b = fb;
      }
    }
  }
  return best >= 0;
}

bool PictureGeometry::CellAt(int32 px, int32 py, int32* row, int32* column) const {
  int32 x = 0;
  int32 b = 0;
  return NearestDot(px, py, &x, &b) && CellOfBox(x, b, row, column);
}

void PictureGeometry::Line(Box from, Box to, std::vector<Box>* boxes) {
  const Cube a = ToCube(from);
  const Cube e = ToCube(to);
  const int32 steps =
      static_cast<int32>(std::max({std::abs(a.q - e.q), std::abs(a.r - e.r), std::abs(a.s - e.s)}));
  // A nudge off the exact middle keeps rounding on one side all the way.
  const Cube start{a.q + 1e-6, a.r + 2e-6, a.s - 3e-6};
  for (int32 i = 0; i <= steps; i++) {
    const double t = steps == 0 ? 0.0 : double(i) / steps;
    boxes->push_back(i == steps ? to
                                : Round(Cube{start.q + (e.q - a.q) * t, start.r + (e.r - a.r) * t,
                                             start.s + (e.s - a.s) * t}));
  }
}

void PictureGeometry::MiddleCell(int32* row, int32* column) const {
  *row = 0;
  *column = 0;
  const int32 px = fFirstShown + (std::min(fPictureWidth, fBoxes * fScaleX) - fFirstShown) / 2;
  const int32 py = std::min(fPictureHeight, fRows * fScaleY) / 2;
  // An odd row's half box at its start belongs to no cell: the next pixel does.
  if (!CellAt(px, py, row, column)) CellAt(px + fScaleX / 2, py, row, column);
}
