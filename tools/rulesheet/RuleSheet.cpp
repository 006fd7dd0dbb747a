#include "tools/rulesheet/RuleSheet.h"

#include <algorithm>
#include <cmath>

namespace {

struct Palette {
  uint32 background;
  uint32 light;  // the top and left edge of a cell
  uint32 shade;  // its bottom and right edge
  uint32 dead;
  uint32 live;
  uint32 centre;
};

// Clear cells are dim and grey; set cells are bright, so that the state of
// a bit is seen at a glance.
constexpr Palette kClear = {0xFF3C3F44, 0xFF595D63, 0xFF25272A, 0xFF52565D, 0xFF9EA4AC, 0xFFD4D8DE};
constexpr Palette kSet = {0xFFF0B429, 0xFFFFDB7A, 0xFFA06C00, 0xFFF8D06A, 0xFF3F2A00, 0xFFC42418};

// One arrangement per class, each the first of its class when the live
// neighbours are placed from E round the cycle.
constexpr uint8 kArrangements[RuleSheet::kClasses] = {
    0b000000,  // none
    0b000001,  // E
    0b000011,  // E NE: an adjacent pair
    0b000101,  // E NW: one apart
    0b001001,  // E W: opposite
    0b000111,  // E NE NW: three in a row
    0b001011,  // E NE W: a pair and the one opposite E
    0b010101,  // E NW SW: every other one
    0b001111,  // E NE NW W: the dead SW SE are adjacent
    0b010111,  // E NE NW SW: the dead W SE are one apart
    0b011011,  // E NE W SW: the dead NW SE are opposite
    0b011111,  // all but SE
    0b111111,  // all six
};

// Hexagons with a point at the top: the neighbour rows lie half a hexagon
// to either side, as the field's rows do.
constexpr double kSpacing = 5.5;    // centre to corner of the hexagonal grid
constexpr double kRadius = 4.8;     // of a drawn hexagon, leaving a gap
constexpr double kRingInner = 3.1;  // the hole of a dead centre
constexpr int kSamples = 4;         // per pixel and axis, for smooth edges
const double kRoot3 = std::sqrt(3.0);

bool InHexagon(double x, double y, double radius) {
  double ax = std::fabs(x);
  return ax <= radius * kRoot3 / 2 && std::fabs(y) <= radius - ax / kRoot3;
}

uint32 Mix(uint32 under, uint32 over, double amount) {
  uint32 result = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    double a = (under >> shift) & 0xFF;
    double b = (over >> shift) & 0xFF;
    result |= static_cast<uint32>(std::lround(a + (b - a) * amount)) << shift;
  }
  return result;
}

// The share of a pixel's samples that fall inside a hexagon, or inside its
// ring when `hole` is positive.
double Coverage(double px, double py, double cx, double cy, double hole) {
  int inside = 0;
  for (int sy = 0; sy < kSamples; sy++) {
    for (int sx = 0; sx < kSamples; sx++) {
      double x = px + (sx + 0.5) / kSamples - cx;
      double y = py + (sy + 0.5) / kSamples - cy;
      if (InHexagon(x, y, kRadius) && !(hole > 0 && InHexagon(x, y, hole))) inside++;
    }
  }
  return static_cast<double>(inside) / (kSamples * kSamples);
}

constexpr int32 kCell = RuleSheet::kCell;

void DrawCell(std::vector<uint32>* pixels, int32 left, int32 top, uint8 neighbours,
              bool centreAlive, const Palette& palette) {
  const double dx = kSpacing * kRoot3;
  const double dy = kSpacing * 1.5;
  // Offsets of E, NE, NW, W, SW, SE from the centre, y growing downwards.
  const double offsets[RuleSheet::kDirections][2] = {{dx, 0},  {dx / 2, -dy}, {-dx / 2, -dy},
                                                     {-dx, 0}, {-dx / 2, dy}, {dx / 2, dy}};
  const double cx = left + kCell / 2.0;
  const double cy = top + kCell / 2.0;
  for (int32 y = top; y < top + kCell; y++) {
    for (int32 x = left; x < left + kCell; x++) {
      uint32 colour = palette.background;
      if (y == top || x == left) colour = palette.light;
      if (y == top + kCell - 1 || x == left + kCell - 1) colour = palette.shade;
      for (int d = 0; d < RuleSheet::kDirections; d++) {
        uint32 fill = (neighbours >> d) & 1 ? palette.live : palette.dead;
        double c = Coverage(x, y, cx + offsets[d][0], cy + offsets[d][1], 0);
        if (c > 0) colour = Mix(colour, fill, c);
      }
      // A live centre is filled; a dead one is a ring round a dead hexagon.
      double c = Coverage(x, y, cx, cy, 0);
      if (c > 0) colour = Mix(colour, centreAlive ? palette.centre : palette.dead, c);
      if (!centreAlive) {
        double ring = Coverage(x, y, cx, cy, kRingInner);
        if (ring > 0) colour = Mix(colour, palette.centre, ring);
      }
      (*pixels)[static_cast<size_t>(y) * RuleSheet::kWidth + x] = colour;
    }
  }
}

}  // namespace

uint8 RuleSheet::Arrangement(int32 neighbourhoodClass) {
  if (neighbourhoodClass < 0 || neighbourhoodClass >= kClasses) return 0;
  return kArrangements[neighbourhoodClass];
}

std::vector<uint32> RuleSheet::Draw() {
  std::vector<uint32> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFF000000);
  for (int32 half = 0; half < 2; half++) {
    const Palette& palette = half == 0 ? kClear : kSet;
    for (int32 row = 0; row < 2; row++) {
      for (int32 column = 0; column < kClasses; column++) {
        // Row 0 is survival (a live centre), row 1 birth (a dead one).
        DrawCell(&pixels, column * kCell, half * 2 * kCell + row * kCell, kArrangements[column],
                 row == 0, palette);
      }
    }
  }
  return pixels;
}
