#include "render/RenderRow_1_4G.h"

#include "render/RowWalk.h"

RenderRow_1_4G::RenderRow_1_4G() : RenderRowFunction(1, 4, 1, 1) {
  // A live cell enters the history as bit 0 of its nibble.
  for (uint32& entry : table)
    entry &= 0x11111111;
}

void RenderRow_1_4G::operator()(const uint32* source, int32 position, void* destination,
                                int32 count, int32) {
  // Every nibble shifts left by one, losing its oldest frame.
  walk_row_1_4(table, source, position, destination, count,
               [](auto w, auto cells) { return ((w << 1) & 0xEEEEEEEEu) | cells; });
}
