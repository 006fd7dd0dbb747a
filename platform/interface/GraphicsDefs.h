// Colours, colour spaces and drawing constants.
#pragma once

#include "support/SupportDefs.h"

struct rgb_color {
  uint8 red;
  uint8 green;
  uint8 blue;
  uint8 alpha;

  bool operator==(const rgb_color& c) const {
    return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
  }
  bool operator!=(const rgb_color& c) const { return !(*this == c); }
};

inline rgb_color make_color(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
  return rgb_color{r, g, b, a};
}

// The colour that marks a view colour as "never erased".
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
#define B_TRANSPARENT_32_BIT B_TRANSPARENT_COLOR
inline constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;

// The 8-bit display's palette: entry i is the colour of index i; inversion_map
// gives each index the index of its inverted colour; index_map maps a 15-bit
// colour (5 bits each of red, green, blue, red highest) to its nearest index.
struct color_map {
  int32 id;
  rgb_color color_list[256];
  uint8 inversion_map[256];
  uint8 index_map[32768];
};

enum color_space : uint32 {
  B_NO_COLOR_SPACE = 0x0000,
  B_RGB32 = 0x0008,
  B_RGBA32 = 0x2008,
  B_RGB24 = 0x0003,
  B_RGB16 = 0x0005,
  B_RGB15 = 0x0010,
  B_RGBA15 = 0x2010,
  B_CMAP8 = 0x0004,
  B_GRAY8 = 0x0002,
  B_GRAY1 = 0x0001,
  B_RGB32_BIG = 0x1008,
  B_RGBA32_BIG = 0x3008,
  B_RGB24_BIG = 0x1003,
  B_RGB16_BIG = 0x1005,
  B_RGB15_BIG = 0x1010,
  B_RGBA15_BIG = 0x3010
};

enum drawing_mode : uint32 {
  B_OP_COPY = 0,
  B_OP_OVER = 1,
  B_OP_ERASE = 2,
  B_OP_INVERT = 3,
  B_OP_ADD = 4,
  B_OP_SUBTRACT = 5,
  B_OP_BLEND = 6,
  B_OP_MIN = 7,
  B_OP_MAX = 8,
  B_OP_SELECT = 9,
  B_OP_ALPHA = 10
};

struct pattern {
  uint8 data[8];
};
inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

enum { B_MAIN_SCREEN_ID = 0 };
