// Monochrome: a live cell is colour state 15, a dead one 0.
#pragma once

#include "render/Data_1_4.h"
#include "render/RenderRowFunction.h"

class RenderRow_1_4M : public RenderRowFunction, public Data_1_4 {
 public:
  RenderRow_1_4M();

  void operator()(const uint32* source, int32 position, void* destination, int32 count,
                  int32 dstBitsPerRow) override;
};
