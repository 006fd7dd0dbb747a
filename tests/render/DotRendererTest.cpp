// The hex dot renderers against the naive painter of RenderModel.h and
// against hand-written pixel rows. Buffers are sized exactly, so that a
// renderer reading or writing past them is caught under AddressSanitizer,
// and destinations are pre-filled so that untouched pixels can be checked.
#include "RenderModel.h"

#include "core/PixelMap.h"
#include "render/ColorDataF8.h"
#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/MakeRenderers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace render_model;

namespace {

constexpr uint8 UNTOUCHED = 0xEE;

std::unique_ptr<HexRenderer> owned_dots(int32 size) {
  return std::unique_ptr<HexRenderer>(make_dots(size));
}

// A 4-bit source of colour states, the last row cut right after its last
// byte of pixels.
struct Source {
  int32 width, height, stride;
  std::vector<uint8> bytes;
  PixelMap map;

  Source(const std::vector<std::vector<uint8>>& states)
      : width(int32(states[0].size())),
        height(int32(states.size())),
        stride((width * 4 + 31) / 32 * 4) {
    bytes.assign(size_t(height - 1) * stride + (width + 1) / 2, 0);
    for (int32 i = 0; i < height; i++)
      for (int32 x = 0; x < width; x++)
        set_nibble(&bytes[size_t(i) * stride], x, states[i][x]);
    map = PixelMap(bytes.data(), 0, stride * 8, width, height, 4);
  }
};

// An 8-bit destination whose last row ends at its last pixel.
struct Image {
  int32 width, height, stride;
  std::vector<uint8> pixels;
  PixelMap map;

  Image(int32 w, int32 h) : width(w), height(h), stride((w + 3) / 4 * 4) {
    pixels.assign(size_t(h - 1) * stride + w, UNTOUCHED);
    map = PixelMap(pixels.data(), 0, stride * 8, w, h, 8);
  }
  uint8 at(int32 x, int32 y) const { return pixels[size_t(y) * stride + x]; }
};

std::string first_difference(const Image& got, const std::vector<uint8>& want) {
  for (int32 y = 0; y < got.height; y++)
    for (int32 x = 0; x < got.width; x++) {
      const size_t i = size_t(y) * got.stride + x;
      if (got.pixels[i] != want[i])
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(got.pixels[i]) + ", expected " + std::to_string(want[i]);
    }
  return "";
}

std::vector<std::vector<uint8>> random_states(int32 w, int32 h, uint32 seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<uint8>> states(h, std::vector<uint8>(w));
  for (auto& row : states)
    for (auto& s : row)
      s = uint8(random() & 15);
  return states;
}

class DotRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved, color_dataF8, sizeof(saved));
    // Distinct from 0, so that the clear pixels of a box are told apart
    // from the colour of state 0.
    for (int s = 0; s < 16; s++)
      color_dataF8[s] = uint8(0x40 + 3 * s);
    std::memcpy(colors, color_dataF8, sizeof(colors));
  }
  void TearDown() override { std::memcpy(color_dataF8, saved, sizeof(saved)); }

  uint8 c(int s) const { return colors[s]; }

  uint8 saved[16];
  uint8 colors[16];
};

struct Geometry {
  int32 size, srcW, srcH, dstW, dstH;
};

TEST_F(DotRendererTest, MatchesTheNaivePainterPixelForPixel) {
  std::vector<Geometry> cases;
  for (int32 size : {1, 2, 4, 8}) {
    const DotSize d = dot_size(size);
    for (int32 srcW : {1, 2, 3, 5, 6, 7, 8, 9, 13, 16, 17, 31, 32, 33, 63, 64, 65, 98})
      for (int32 srcH : {1, 2, 3, 4, 5}) {
        // Exactly the span; wider and taller than needed; clipped.
        cases.push_back({size, srcW, srcH, srcW * d.boxX, srcH * d.boxY});
        cases.push_back({size, srcW, srcH, srcW * d.boxX + 9, srcH * d.boxY + d.boxY - 1});
        cases.push_back({size, srcW, srcH, std::max(1, (srcW - 2) * d.boxX + 1),
                         std::max(1, (srcH - 1) * d.boxY + 1)});
      }
  }
  uint32 seed = 1;
  for (const Geometry& g : cases) {
    SCOPED_TRACE("dot size " + std::to_string(g.size) + ", source " + std::to_string(g.srcW) +
                 " x " + std::to_string(g.srcH) + ", destination " + std::to_string(g.dstW) +
                 " x " + std::to_string(g.dstH));
    const auto states = random_states(g.srcW, g.srcH, seed++);
    Source source(states);
    Image image(g.dstW, g.dstH);
    owned_dots(g.size)->Render(&source.map, &image.map);

    const DotSize d = dot_size(g.size);
    const int32 count = std::min(g.dstW / d.boxX, g.srcW);
    const int32 rows = std::min(g.dstH / d.boxY, g.srcH);
    std::vector<uint8> want(image.pixels.size(), UNTOUCHED);
    std::vector<std::vector<uint8>> shown(states.begin(), states.begin() + std::max(rows, 0));
    paint_dots(g.size, shown, count, colors, want, image.stride);
    ASSERT_EQ(first_difference(image, want), "");
  }
}

TEST_F(DotRendererTest, HandWrittenRows) {
  const uint8 o = UNTOUCHED;
  struct Case {
    int32 size;
    std::vector<std::vector<uint8>> states;
    int32 dstW, dstH;
    std::vector<std::vector<uint8>> pixels;  // rows of the destination
  };
  const std::vector<Case> cases = {
      // Dot size 1: odd rows are not shifted.
      {1,
       {{1, 2, 3, 4}, {5, 6, 7, 8}},
       5,
       3,
       {{c(1), c(2), c(3), c(4), o}, {c(5), c(6), c(7), c(8), o}, {o, o, o, o, o}}},
      // Six cells: the last pair of cells gets its two pixels only.
      {1, {{1, 2, 3, 4, 5, 6}}, 6, 1, {{c(1), c(2), c(3), c(4), c(5), c(6)}}},
      // An odd count paints the even number of cells below it.
      {1, {{1, 2, 3, 4, 5, 6, 7}}, 8, 1, {{c(1), c(2), c(3), c(4), c(5), c(6), o, o}}},
      // Dot size 2: byte 0x3A; the odd row starts with a clear pixel and
      // drops the right pixel of its last cell.
      {2,
       {{3, 10}, {1, 2}},
       6,
       4,
       {{c(3), c(3), c(10), c(10), o, o},
        {c(3), c(3), c(10), c(10), o, o},
        {0, c(1), c(1), c(2), o, o},
        {0, c(1), c(1), c(2), o, o}}},
      // Dot size 4: corners cut, odd rows shifted by two pixels.
      {4,
       {{1, 2}, {3, 4}},
       8,
       8,
       {{0, c(1), c(1), 0, 0, c(2), c(2), 0},
        {c(1), c(1), c(1), c(1), c(2), c(2), c(2), c(2)},
        {c(1), c(1), c(1), c(1), c(2), c(2), c(2), c(2)},
        {0, c(1), c(1), 0, 0, c(2), c(2), 0},
        {0, 0, 0, c(3), c(3), 0, 0, c(4)},
        {0, 0, c(3), c(3), c(3), c(3), c(4), c(4)},
        {0, 0, c(3), c(3), c(3), c(3), c(4), c(4)},
        {0, 0, 0, c(3), c(3), 0, 0, c(4)}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE("dot size " + std::to_string(t.size));
    Source source(t.states);
    Image image(t.dstW, t.dstH);
    owned_dots(t.size)->Render(&source.map, &image.map);
    for (int32 y = 0; y < t.dstH; y++)
      for (int32 x = 0; x < t.dstW; x++)
        EXPECT_EQ(image.at(x, y), t.pixels[y][x]) << "pixel (" << x << ", " << y << ")";
  }
}

TEST_F(DotRendererTest, EightPixelDots) {
  // Five cells: four are painted, 32 pixels wide; two rows of boxes.
  Source source({{9, 9, 9, 9, 9}, {5, 6, 7, 8, 1}});
  Image image(48, 14);
  HexRendererF8_8 dots;
  dots.Render(&source.map, &image.map);
  const std::vector<uint8> evenTop = {0, 0, c(9), c(9), c(9), 0, 0, 0};
  const std::vector<uint8> evenMiddle = {c(9), c(9), c(9), c(9), c(9), c(9), c(9), 0};
  for (int32 x = 0; x < 32; x++) {
    EXPECT_EQ(image.at(x, 0), evenTop[x % 8]) << x;
    EXPECT_EQ(image.at(x, 6), evenTop[x % 8]) << x;
    EXPECT_EQ(image.at(x, 3), evenMiddle[x % 8]) << x;
  }
  for (int32 y = 0; y < 14; y++)
    for (int32 x = 32; x < 48; x++)
      EXPECT_EQ(image.at(x, y), UNTOUCHED) << x << ", " << y;
  // The odd row: a clear half box, then the first dot at 6, 7 and 8.
  for (int32 x = 0; x < 4; x++)
    EXPECT_EQ(image.at(x, 7), 0) << x;
  EXPECT_EQ(image.at(5, 7), 0);
  EXPECT_EQ(image.at(6, 7), c(5));
  EXPECT_EQ(image.at(8, 7), c(5));
  EXPECT_EQ(image.at(9, 7), 0);
  // The last cell's box is cut after its left half, at pixel 32.
  EXPECT_EQ(image.at(31, 9), c(8));
  EXPECT_EQ(image.at(32, 9), UNTOUCHED);
}

TEST_F(DotRendererTest, A512RowImageHolds73RowsOfEightPixelDots) {
  std::vector<std::vector<uint8>> states(80, std::vector<uint8>(64, 3));
  Source source(states);
  Image image(512, 512);
  HexRendererF8_8 dots;
  dots.Render(&source.map, &image.map);
  EXPECT_EQ(image.at(3, 510), c(3));  // the bottom pixel row of box row 72
  for (int32 x = 0; x < 512; x++)
    ASSERT_EQ(image.at(x, 511), UNTOUCHED) << x;
}

TEST_F(DotRendererTest, ColoursChangeOnlyWithColorModelChanged) {
  for (int32 size : {1, 2, 4, 8}) {
    SCOPED_TRACE(size);
    for (int s = 0; s < 16; s++)
      color_dataF8[s] = uint8(0x40 + 3 * s);
    auto dots = owned_dots(size);
    Source source({{9, 9}});
    Image image(16, 8);
    color_dataF8[9] = 0x99;
    dots->Render(&source.map, &image.map);
    EXPECT_EQ(image.at(size / 2, size / 2), c(9));
    dots->ColorModelChanged();
    dots->Render(&source.map, &image.map);
    EXPECT_EQ(image.at(size / 2, size / 2), 0x99);
    // A renderer made now starts from the current indexes.
    Image fresh(16, 8);
    owned_dots(size)->Render(&source.map, &fresh.map);
    EXPECT_EQ(fresh.at(size / 2, size / 2), 0x99);
  }
}

TEST_F(DotRendererTest, InitialColourDataIsTheIdentity) {
  std::memcpy(color_dataF8, saved, sizeof(saved));
  for (int s = 0; s < 16; s++)
    ASSERT_EQ(color_dataF8[s], s);
  Source source({{9, 1}});
  Image image(2, 1);
  HexRendererF8_1 dots;
  dots.Render(&source.map, &image.map);
  EXPECT_EQ(image.at(0, 0), 9);
  EXPECT_EQ(image.at(1, 0), 1);
}

TEST_F(DotRendererTest, ScalesAndUnpaintableMaps) {
  struct Scale {
    int32 size, x, y;
  };
  for (const Scale& s : std::vector<Scale>{{1, 1, 1}, {2, 2, 2}, {4, 4, 4}, {8, 8, 7}}) {
    auto dots = owned_dots(s.size);
    EXPECT_EQ(dots->ScaleX(), s.x);
    EXPECT_EQ(dots->ScaleY(), s.y);
    // Only 4-bit sources into 8-bit destinations are painted.
    Source source({{1, 2, 3, 4}, {5, 6, 7, 8}});
    Image image(40, 16);
    PixelMap wrongSource = source.map;
    wrongSource.pixelSize = 8;
    PixelMap wrongDestination = image.map;
    wrongDestination.pixelSize = 32;
    dots->Render(&wrongSource, &image.map);
    dots->Render(&source.map, &wrongDestination);
    PixelMap empty;
    dots->Render(&empty, &image.map);
    dots->Render(&source.map, &empty);
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(),
                            [](uint8 p) { return p == UNTOUCHED; }));
  }
}

// A dot renderer of any scale that counts the rows it is asked to paint.
class CountingDots : public HexRenderer {
 public:
  CountingDots(int32 sx, int32 sy) : HexRenderer(sx, sy) {}
  void render_even(const void*, void*, int32, int32) override { rows++; }
  void render_odd(const void*, void*, int32, int32) override { rows++; }
  int rows = 0;
};

TEST_F(DotRendererTest, NoScaleNoRows) {
  Source source({{1, 2, 3, 4}, {5, 6, 7, 8}});
  Image image(40, 16);
  for (auto [sx, sy] : std::vector<std::pair<int32, int32>>{{0, 1}, {1, 0}, {-1, 1}, {1, -1}}) {
    CountingDots dots(sx, sy);
    dots.Render(&source.map, &image.map);
    EXPECT_EQ(dots.rows, 0) << sx << " x " << sy;
  }
  CountingDots dots(2, 2);
  dots.Render(&source.map, &image.map);
  EXPECT_EQ(dots.rows, 2);
}

TEST_F(DotRendererTest, RowsShorterThanTheWidthAreNotRunPast) {
  // Maps that claim more pixels than their rows hold are painted only as
  // far as the rows reach; the buffers end right after the last row.
  struct Case {
    int32 sourceWidth;       // claimed; the rows hold 16 cells
    int32 destinationCells;  // cells the destination's rows hold
    int32 painted;
  };
  for (int32 size : {1, 2, 4, 8})
    for (const Case& c : std::vector<Case>{{1000, 16, 16}, {16, 8, 8}, {1000, 4, 4}}) {
      SCOPED_TRACE("dot size " + std::to_string(size) + ", " + std::to_string(c.painted));
      const DotSize d = dot_size(size);
      std::vector<std::vector<uint8>> states = random_states(16, 3, 40 + uint32(size));
      std::vector<uint8> in(3 * 8);
      for (int32 i = 0; i < 3; i++)
        for (int32 x = 0; x < 16; x++)
          set_nibble(&in[size_t(i) * 8], x, states[i][x]);
      PixelMap source(in.data(), 0, 64, c.sourceWidth, 3, 4);
      const int32 stride = (c.destinationCells * d.boxX + 3) / 4 * 4;
      std::vector<uint8> out(size_t(stride) * 3 * d.boxY, UNTOUCHED);
      PixelMap destination(out.data(), 0, stride * 8, 100000, 3 * d.boxY, 8);
      owned_dots(size)->Render(&source, &destination);
      std::vector<uint8> want(out.size(), UNTOUCHED);
      paint_dots(size, states, c.painted, colors, want, stride);
      EXPECT_EQ(out, want);
    }
}

}  // namespace
