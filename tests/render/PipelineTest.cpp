// The whole pipeline on a small field built by hand in the cell-buffer
// layout (32-bit words, the leftmost cell in bit 31, a ghost row first),
// through the program's renderer shape into an 8-bit picture, against
// pixels worked out here cell by cell.
#include "RenderModel.h"

#include "render/BufferedRenderer.h"
#include "render/ColorDataF8.h"
#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"
#include "render/RenderRow_1_4GR.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace render_model;

namespace {

constexpr int32 W = 64;  // cells per row
constexpr int32 H = 6;   // real rows

// Three frames of a 64 x 6 field, real rows 1 to 6, one string per row;
// 'o' is a live cell.
const char* const FRAMES[3][H] = {
    {"o.o.o.o.oooo....oo..oo..o...o...o...o...........oooooooo.......o",
     ".oo.............................................................",
     "o..............................................................o",
     "....oooo....oooo....oooo....oooo....oooo....oooo....oooo....oooo",
     "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo.",
     ".o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o"},
    {"o.o.o.o.oooo....oo..oo..o...o...o...o...........oooooooo.......o",
     ".oo.....o.......................................................",
     "oo.............................................................o",
     "....oooo....oooo....oooo....oooo....oooo....oooo....oooo....oooo",
     "oooooooooooooooooooooooooooooooo................................",
     "o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o."},
    {"o.o.o.o.o...o...oo..oo..o...o...o...o...........oooooooo.......o",
     ".oo.....o.......................................................",
     "ooo............................................................o",
     "........oooo....oooo....oooo....oooo....oooo....oooo....oooo....",
     "oooooooooooooooooooooooooooooooo................................",
     ".o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o"},
};

// The stored field: ghost row (a copy of the last real row), the real rows,
// ghost row (a copy of the first).
std::vector<uint32> build_field(const char* const rows[H]) {
  std::vector<uint32> words(size_t(W / 32) * (H + 2), 0);
  auto store = [&](int32 storedRow, const char* text) {
    for (int32 x = 0; x < W; x++)
      if (text[x] == 'o') words[size_t(storedRow) * (W / 32) + x / 32] |= 1u << (31 - x % 32);
  };
  store(0, rows[H - 1]);
  for (int32 r = 0; r < H; r++)
    store(r + 1, rows[r]);
  store(H + 1, rows[0]);
  return words;
}

// Whether display cell (x, i) is alive: the renderer shows stored rows 0 to
// H - 1, row i moved floor(i / 2) cells back along the field's helix.
bool shown_alive(const char* const rows[H], int32 x, int32 i) {
  int32 linear = i * W - i / 2 + x;  // over stored rows 0 .. H - 1
  const int32 storedRow = linear / W;
  const int32 column = linear % W;
  const char* text = storedRow == 0 ? rows[H - 1] : rows[storedRow - 1];
  return text[column] == 'o';
}

class PipelineTest : public ::testing::TestWithParam<int32> {
 protected:
  void SetUp() override {
    std::memcpy(saved, color_dataF8, sizeof(saved));
    for (int s = 0; s < 16; s++)
      color_dataF8[s] = uint8(200 - 7 * s);
    std::memcpy(colors, color_dataF8, sizeof(colors));
  }
  void TearDown() override { std::memcpy(color_dataF8, saved, sizeof(saved)); }
  uint8 saved[16];
  uint8 colors[16];
};

TEST_P(PipelineTest, GradationFramesAsDots) {
  const int32 size = GetParam();
  const DotSize d = dot_size(size);
  // A picture one box wider and taller than needed, and a narrower one
  // that cuts the field.
  for (int32 dstW : {W * d.boxX + 12, (W - 10) * d.boxX + 3}) {
    const int32 dstH = H * d.boxY + 3;
    SCOPED_TRACE("dot size " + std::to_string(size) + ", width " + std::to_string(dstW));
    const int32 stride = (dstW + 3) / 4 * 4;
    std::vector<uint8> pixels(size_t(stride) * dstH, 0xEE);
    PixelMap destination(pixels.data(), 0, stride * 8, dstW, dstH, 8);
    BufferedRenderer renderer(new LifeRenderer(new RenderRow_1_4GR, nullptr), make_dots(size), 4);

    const int32 count = std::min(dstW / d.boxX, W);
    std::vector<std::vector<uint8>> states(H, std::vector<uint8>(W, 0));
    for (int f = 0; f < 3; f++) {
      SCOPED_TRACE("frame " + std::to_string(f));
      std::vector<uint32> field = build_field(FRAMES[f]);
      PixelMap source(field.data(), 0, W, W, H, 1);
      renderer.Render(&source, &destination);

      for (int32 i = 0; i < H; i++)
        for (int32 x = 0; x < W; x++) {
          const bool alive = shown_alive(FRAMES[f], x, i);
          states[i][x] = alive ? uint8(std::min(states[i][x] + 1, 15)) : 0;
        }
      std::vector<uint8> want(pixels.size(), 0xEE);
      paint_dots(size, states, count, colors, want, stride);
      for (int32 y = 0; y < dstH; y++)
        for (int32 x = 0; x < dstW; x++)
          ASSERT_EQ(pixels[size_t(y) * stride + x], want[size_t(y) * stride + x])
              << "pixel (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DotSizes, PipelineTest, ::testing::Values(1, 2, 4, 8));

TEST(PipelineShape, TheFirstRowsOfTheHandBuiltField) {
  // Facts of the oracle checked by hand: display row 0 is the ghost row
  // (the last real row, ".o.o..."), and display row 3 opens with the last
  // cell of real row 2 (".oo....", ending in a dead cell) followed by real
  // row 3 ("o......").
  EXPECT_FALSE(shown_alive(FRAMES[0], 0, 0));
  EXPECT_TRUE(shown_alive(FRAMES[0], 1, 0));
  EXPECT_FALSE(shown_alive(FRAMES[0], 0, 3));
  EXPECT_TRUE(shown_alive(FRAMES[0], 1, 3));
  EXPECT_FALSE(shown_alive(FRAMES[0], 2, 3));
  // Display row 4 opens two cells back, with the last two of real row 3
  // ("...o").
  EXPECT_FALSE(shown_alive(FRAMES[0], 0, 4));
  EXPECT_TRUE(shown_alive(FRAMES[0], 1, 4));
}

}  // namespace
