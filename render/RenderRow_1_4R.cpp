#include "render/RenderRow_1_4R.h"

#include "render/RowWalk.h"

RenderRow_1_4R::RenderRow_1_4R() : RenderRowFunction(1, 4, 1, 1) {}

void RenderRow_1_4R::operator()(const uint32* source, int32 position, void* destination,
                                int32 count, int32) {
  walk_row_1_4(table, source, position, destination, count, [](auto w, auto cells) {
    // Add one to the low three bits of each nibble (at most 7 + 1, so no
    // carry leaves the nibble) and fold the overflow into the top bit.
    return ((w & 0x88888888u) ^ ((w & 0x77777777u) + 0x11111111u)) & cells;
  });
}
