// The picture sheet of the rule diagram: one 32 x 32 picture per rule bit,
// 13 columns (one per neighbourhood class), survival row above birth row,
// all of it clear in the upper half and set in the lower half.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

class RuleSheet {
 public:
  static constexpr int32 kWidth = 416;
  static constexpr int32 kHeight = 128;
  static constexpr int32 kCell = 32;
  static constexpr int32 kClasses = 13;

  // Neighbour directions in their cyclic order around a cell.
  enum Direction { kE, kNE, kNW, kW, kSW, kSE, kDirections };

  // The live neighbours shown for a class: bit d is direction d.
  static uint8 Arrangement(int32 neighbourhoodClass);

  // The whole sheet as 0xAARRGGBB pixels, row by row from the top.
  static std::vector<uint32> Draw();
};
