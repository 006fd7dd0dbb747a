// Where the picture shows each cell, against the renderers themselves: a
// field rendered in monochrome must light exactly the dots whose boxes the
// geometry names for its live cells, at every dot size, in sheared rows,
// in the ghost row and along the helix.
#include "core/CellBlock.h"
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "render/BufferedRenderer.h"
#include "render/ColorDataF8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"
#include "render/PictureGeometry.h"
#include "render/RenderRow_1_4M.h"
#include "render/SelectionOutline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32 W = 64;
constexpr int32 H = 32;
constexpr uint8 kLive = 200;
constexpr uint8 kDead = 50;
constexpr uint8 kUntouched = 0xEE;

bool Alive(const Combrix& field, int32 row, int32 column) {
  return (field.GetBuffer()[(row + 1) * (W / 32) + column / 32] >> (31 - column % 32)) & 1;
}

struct Picture {
  int32 width, height, stride;
  std::vector<uint8> pixels;
  uint8 At(int32 x, int32 y) const { return pixels[size_t(y) * stride + x]; }
};

class PictureGeometryTest : public ::testing::TestWithParam<int32> {
 protected:
  void SetUp() override {
    std::memcpy(saved, color_dataF8, sizeof(saved));
    color_dataF8[0] = kDead;
    color_dataF8[15] = kLive;
    field.SetSize(W, H);
    ASSERT_TRUE(field.InitCheck());
  }
  void TearDown() override { std::memcpy(color_dataF8, saved, sizeof(saved)); }

  // The field through the program's pipeline into a picture of that size.
  Picture Render(int32 width, int32 height) {
    Picture picture{width, height, (width + 3) / 4 * 4, {}};
    picture.pixels.assign(size_t(picture.stride) * height, kUntouched);
    PixelMap destination(picture.pixels.data(), 0, picture.stride * 8, width, height, 8);
    BufferedRenderer renderer(new LifeRenderer(new RenderRow_1_4M, nullptr), make_dots(GetParam()),
                              4);
    const PixelMap source = field.GetBufferInfo();
    renderer.Render(&source, &destination);
    return picture;
  }

  PictureGeometry Geometry(const Picture& picture) {
    std::unique_ptr<HexRenderer> dots(make_dots(GetParam()));
    return PictureGeometry(picture.width, picture.height, dots->ScaleX(), dots->ScaleY(), W, H);
  }

  uint8 saved[16];
  Combrix field;
};

TEST_P(PictureGeometryTest, EveryDotPixelShowsTheCellItsBoxNames) {
  const int32 size = GetParam();
  std::unique_ptr<HexRenderer> dots(make_dots(size));
  // Wider than the field, and narrower: the picture cuts it.
  for (int32 width : {W * dots->ScaleX() + 9, (W - 11) * dots->ScaleX() + 3}) {
    for (int seed = 0; seed < 3; seed++) {
      srandom(seed);
      field.Randomize();
      cell_rows::RefreshGhostRows(field.GetBuffer(), W, H);  // as every generation leaves them
      const Picture picture = Render(width, H * dots->ScaleY() + 2);
      const PictureGeometry geometry = Geometry(picture);
      for (int32 y = 0; y < picture.height; y++)
        for (int32 x = 0; x < picture.width; x++) {
          SCOPED_TRACE(testing::Message()
                       << "size " << size << " width " << width << " pixel " << x << "," << y);
          int32 box = 0, b = 0, row = -1, column = -1;
          const uint8 pixel = picture.At(x, y);
          if (!geometry.BoxAt(x, y, &box, &b)) {
            ASSERT_TRUE(pixel == 0 || pixel == kUntouched) << int(pixel);
            continue;
          }
          ASSERT_TRUE(geometry.CellOfBox(box, b, &row, &column));
          if (pixel == 0) continue;  // between the dots of a box
          ASSERT_EQ(pixel, Alive(field, row, column) ? kLive : kDead);
        }
    }
  }
}

TEST_P(PictureGeometryTest, TheOutlineRingsTheBlockAndCoversNoneOfIt) {
  std::unique_ptr<HexRenderer> dots(make_dots(GetParam()));
  const uint8 ring = 99;
  // Inside, across the helix's wrap at the right edge, and holding the last
  // row, which the picture shows first, through the ghost row.
  for (const CellBlock& block :
       {CellBlock(5, 6, 9, 11), CellBlock(10, 50, 6, 14), CellBlock(28, 0, 4, 20)}) {
    SCOPED_TRACE(testing::Message() << "block at " << block.Row() << "," << block.Column());
    Picture picture = Render(W * dots->ScaleX() + 4, H * dots->ScaleY() + 2);
    const PictureGeometry geometry = Geometry(picture);
    const Picture before = picture;
    PixelMap map(picture.pixels.data(), 0, picture.stride * 8, picture.width, picture.height, 8);
    const SelectionOutline outline(geometry, block);
    outline.Paint(&map, ring);
    int64 painted = 0;
    for (int32 y = 0; y < picture.height; y++)
      for (int32 x = 0; x < picture.width; x++) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        if (picture.At(x, y) == ring) {
          painted++;
          ASSERT_FALSE(outline.Inside(x, y));
          bool touches = false;
          for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
              touches = touches || outline.Inside(x + dx, y + dy);
          ASSERT_TRUE(touches) << "a ring pixel away from the block";
        } else {
          ASSERT_EQ(picture.At(x, y), before.At(x, y));
        }
        if (!outline.Inside(x, y)) continue;
        int32 box = 0, b = 0, row = 0, column = 0;
        ASSERT_TRUE(geometry.BoxAt(x, y, &box, &b) && geometry.CellOfBox(box, b, &row, &column));
        ASSERT_TRUE(block.Contains(row, column));
        // Every edge of the block's boxes is ringed.
        const int32 sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& side : sides) {
          const int32 nx = x + side[0], ny = y + side[1];
          if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
          if (!outline.Inside(nx, ny)) {
            ASSERT_EQ(picture.At(nx, ny), ring) << nx << "," << ny;
          }
        }
      }
    EXPECT_GT(painted, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DotSizes, PictureGeometryTest, ::testing::Values(1, 2, 4, 8));

}  // namespace
