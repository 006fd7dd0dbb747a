/*
 * Replaces each destination word with the expanded cells, ignoring its old value, so no state
 * carries over between frames.
 */
#include "render/RenderRow_1_4M.h"

#include "render/RowWalk.h"

RenderRow_1_4M::RenderRow_1_4M() : RenderRowFunction(1, 4, 1, 1) {}

void RenderRow_1_4M::operator()(const uint32* source, int32 position, void* destination,
                                int32 count, int32) {
  walk_row_1_4(table, source, position, destination, count, [](auto, auto cells) { return cells; });
}
