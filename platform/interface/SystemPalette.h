// The colour map of the 8-bit display, built once for the process and
// shared by the screen, bitmaps and the display server.
#pragma once

#include "interface/GraphicsDefs.h"

class SystemPalette {
 public:
  // The map: its 256 colours, the index of each colour's inverse, and the
  // nearest index of every 15-bit colour. Built on first use, thread-safe.
  static const color_map& Map();

  // The nearest index to a colour through index_map (5 bits per channel).
  // Never B_TRANSPARENT_MAGIC_CMAP8, whose entry only marks transparency.
  static uint8 IndexFor(uint8 red, uint8 green, uint8 blue);

  // The entry nearest to a colour by an exhaustive search over the opaque
  // entries: the smallest sum of squared channel differences, the lowest
  // index on a tie. Slow; index_map is built with it.
  static uint8 NearestIndex(uint8 red, uint8 green, uint8 blue);
};
