// Generation: the colour state is the cell's last four frames, bit 0 this
// frame, bit 3 three frames ago.
#pragma once

#include "render/Data_1_4.h"
#include "render/RenderRowFunction.h"

class RenderRow_1_4G : public RenderRowFunction, public Data_1_4 {
 public:
  RenderRow_1_4G();

  void operator()(const uint32* source, int32 position, void* destination, int32 count,
                  int32 dstBitsPerRow) override;
};
