// The 8-bit palette.
//
//   index      colours
//   0          black (0, 0, 0)
//   1 - 15     (16 k, 255, 0) for k = 1 .. 15: the green-to-yellow ramp of
//              the program's default cell colours, so that each of them
//              has an entry of its own and is shown exactly
//   16 - 226   a 6 x 6 x 6 colour cube with the levels 0, 51, 102, 153,
//              204, 255 per channel, red slowest and blue fastest, without
//              black (entry 0) and without (51, 255, 0), (102, 255, 0),
//              (153, 255, 0) and (204, 255, 0), which the ramp covers
//              every 16 steps
//   227 - 254  a grey ramp of 28 levels, round(255 i / 29) for i = 1 .. 28,
//              between the cube's six greys
//   255        B_TRANSPARENT_MAGIC_CMAP8: B_TRANSPARENT_COLOR with alpha 0.
//              It marks transparent pixels and is never chosen as the
//              nearest entry of a colour.
//
// Every entry but 255 is opaque. Colours are matched on red, green and blue
// (alpha is ignored) by the smallest sum of squared differences, the lower
// index winning a tie. index_map holds the match of every 15-bit colour,
// taken at the centre of the 8 x 8 x 8 block of colours that it stands for;
// inversion_map holds, for each entry, the match of its inverse colour.
#include "interface/SystemPalette.h"

namespace {

constexpr int OPAQUE_ENTRIES = 255;

void fill_colors(rgb_color* list) {
  int i = 0;
  list[i++] = rgb_color{0, 0, 0, 255};
  for (int k = 1; k <= 15; k++)
    list[i++] = rgb_color{uint8(16 * k), 255, 0, 255};
  for (int r = 0; r < 6; r++) {
    for (int g = 0; g < 6; g++) {
      for (int b = 0; b < 6; b++) {
        const bool black = r == 0 && g == 0 && b == 0;
        const bool onRamp = g == 5 && b == 0 && r >= 1 && r <= 4;
        if (!black && !onRamp)
          list[i++] = rgb_color{uint8(51 * r), uint8(51 * g), uint8(51 * b), 255};
      }
    }
  }
  for (int k = 1; k <= 28; k++) {
    const uint8 v = uint8((255 * k + 14) / 29);
    list[i++] = rgb_color{v, v, v, 255};
  }
  // i is OPAQUE_ENTRIES here.
  list[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;
}

// Coordinates are doubled so that the centre of a 15-bit block, which lies
// half-way between two 8-bit values, is an integer.
uint8 nearest_doubled(const rgb_color* list, int r2, int g2, int b2) {
  int best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < OPAQUE_ENTRIES; i++) {
    const int dr = 2 * list[i].red - r2;
    const int dg = 2 * list[i].green - g2;
    const int db = 2 * list[i].blue - b2;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return uint8(best);
}

color_map build_map() {
  color_map map{};
  map.id = 0;
  fill_colors(map.color_list);
  for (int c = 0; c < 32768; c++) {
    const int r5 = (c >> 10) & 31;
    const int g5 = (c >> 5) & 31;
    const int b5 = c & 31;
    map.index_map[c] = nearest_doubled(map.color_list, 16 * r5 + 7, 16 * g5 + 7, 16 * b5 + 7);
  }
  for (int i = 0; i < OPAQUE_ENTRIES; i++) {
    const rgb_color c = map.color_list[i];
    map.inversion_map[i] =
        nearest_doubled(map.color_list, 2 * (255 - c.red), 2 * (255 - c.green), 2 * (255 - c.blue));
  }
  map.inversion_map[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_MAGIC_CMAP8;
  return map;
}

}  // namespace

const color_map& SystemPalette::Map() {
  static const color_map map = build_map();
  return map;
}

uint8 SystemPalette::IndexFor(uint8 red, uint8 green, uint8 blue) {
  return Map().index_map[((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3)];
}

uint8 SystemPalette::NearestIndex(uint8 red, uint8 green, uint8 blue) {
  return nearest_doubled(Map().color_list, 2 * red, 2 * green, 2 * blue);
}
