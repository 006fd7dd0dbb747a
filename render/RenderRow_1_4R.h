// Rotation: the colour state counts the frames a cell has been alive in a
// row, modulo 16; a dead cell is 0.
#pragma once

#include "render/Data_1_4.h"
#include "render/RenderRowFunction.h"

class RenderRow_1_4R : public RenderRowFunction, public Data_1_4 {
 public:
  RenderRow_1_4R();

  void operator()(const uint32* source, int32 position, void* destination, int32 count,
                  int32 dstBitsPerRow) override;
};
