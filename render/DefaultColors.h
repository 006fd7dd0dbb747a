// The colours of the sixteen cell states the program starts with, as the
// colour panel offers them: black for state 0, then green turning yellow.
#pragma once

#include "interface/GraphicsDefs.h"

#include <array>

inline constexpr std::array<rgb_color, 16> kDefaultColors = [] {
  std::array<rgb_color, 16> colors{};
  colors[0] = rgb_color{0, 0, 0, 255};
  for (int k = 1; k < 16; k++)
    colors[k] = rgb_color{static_cast<uint8>(16 * k), 255, 0, 255};
  return colors;
}();
