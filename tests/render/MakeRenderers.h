// The stages of a renderer by dot size and colouring method, for tests and
// benchmarks that build pipelines by hand.
#pragma once

#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/RenderRow_1_4G.h"
#include "render/RenderRow_1_4GR.h"
#include "render/RenderRow_1_4M.h"
#include "render/RenderRow_1_4R.h"

// Dot sizes 2, 4 and 8; anything else is size 1. Owned by the caller.
inline HexRenderer* make_dots(int size) {
  switch (size) {
    case 2:
      return new HexRendererF8_2;
    case 4:
      return new HexRendererF8_4;
    case 8:
      return new HexRendererF8_8;
    default:
      return new HexRendererF8_1;
  }
}

// Methods 1 Generation, 2 Rotation, 3 Monochrome; anything else Gradation.
inline RenderRowFunction* make_row_function(int method) {
  switch (method) {
    case 1:
      return new RenderRow_1_4G;
    case 2:
      return new RenderRow_1_4R;
    case 3:
      return new RenderRow_1_4M;
    default:
      return new RenderRow_1_4GR;
  }
}
