// Naive models of the render stages for the tests: one cell and one pixel
// at a time, straight from the rules, with none of the word tricks of the
// renderers they check.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

namespace render_model {

enum Method { MONOCHROME, GENERATION, GRADATION, ROTATION };

// The next colour state of one cell.
inline uint8 next_state(Method method, uint8 state, bool alive) {
  switch (method) {
    case MONOCHROME:
      return alive ? 15 : 0;
    case GENERATION:
      return uint8(((state << 1) | (alive ? 1 : 0)) & 15);
    case GRADATION:
      return alive ? uint8(state < 15 ? state + 1 : 15) : 0;
    case ROTATION:
      return alive ? uint8((state + 1) & 15) : 0;
  }
  return 0;
}

// Bit `position` of a buffer of 32-bit words, the first bit the most
// significant of its word.
inline bool cell_at(const uint32* words, int64 position) {
  return (words[position / 32] >> (31 - position % 32)) & 1;
}

// Four-bit pixel x of a row: the high nibble of its byte comes first.
inline uint8 nibble_at(const uint8* row, int32 x) {
  return (x & 1) ? (row[x / 2] & 0xF) : (row[x / 2] >> 4);
}

inline void set_nibble(uint8* row, int32 x, uint8 value) {
  uint8& b = row[x / 2];
  b = (x & 1) ? uint8((b & 0xF0) | value) : uint8((b & 0x0F) | (value << 4));
}

struct DotSize {
  int32 size;   // 1, 2, 4 or 8
  int32 boxX;   // box width
  int32 boxY;   // box height
  int32 shift;  // half-box shift of odd rows
};

inline DotSize dot_size(int32 size) {
  switch (size) {
    case 2:
      return {2, 2, 2, 1};
    case 4:
      return {4, 4, 4, 2};
    case 8:
      return {8, 8, 7, 4};
    default:
      return {1, 1, 1, 0};
  }
}

// Whether pixel (x, y) of a box belongs to the dot.
inline bool in_dot(int32 size, int32 x, int32 y) {
  switch (size) {
    case 8: {
      static const int32 from[7] = {2, 1, 0, 0, 0, 1, 2};
      static const int32 to[7] = {4, 5, 6, 6, 6, 5, 4};
      return x >= from[y] && x <= to[y];
    }
    case 4:
      return (y == 0 || y == 3) ? (x == 1 || x == 2) : true;
    default:
      return true;
  }
}

// Paints rows of colour states as dots into an 8-bit image of `stride`
// bytes per row, as the dot renderers should: `states[i][k]` is cell k of
// row i; only the first `count & ~1` cells of each row are painted.
inline void paint_dots(int32 size, const std::vector<std::vector<uint8>>& states, int32 count,
                       const uint8 colors[16], std::vector<uint8>& image, int32 stride) {
  const DotSize d = dot_size(size);
  const int32 cells = count / 2 * 2;
  for (size_t i = 0; i < states.size(); i++) {
    const int32 shift = (i & 1) ? d.shift : 0;
    for (int32 py = 0; py < d.boxY; py++) {
      uint8* row = &image[(int64(i) * d.boxY + py) * stride];
      for (int32 x = 0; x < cells * d.boxX; x++) {
        const int32 xb = x - shift;
        if (xb < 0) {
          row[x] = 0;
          continue;
        }
        const int32 k = xb / d.boxX;
        row[x] = in_dot(size, xb % d.boxX, py) ? colors[states[i][k]] : 0;
      }
    }
  }
}

}  // namespace render_model
