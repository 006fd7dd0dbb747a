#include "render/RenderRow_1_4GR.h"

#include "render/RowWalk.h"

RenderRow_1_4GR::RenderRow_1_4GR() : RenderRowFunction(1, 4, 1, 1) {}

void RenderRow_1_4GR::operator()(const uint32* source, int32 position, void* destination,
                                 int32 count, int32) {
  walk_row_1_4(table, source, position, destination, count, [](auto w, auto cells) {
    // One in the low bit of every nibble that is not yet 15, so that no
    // nibble carries into the next; dead cells are masked back to 0.
    const auto one = ~(((w >> 1) & w & (w >> 2) & (w >> 3)) | 0xEEEEEEEEu);
    return (w + one) & cells;
  });
}
