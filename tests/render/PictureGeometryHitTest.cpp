// The hit test against the real renderers: the cell that PictureGeometry
// finds under a pixel, drawn alone and rendered through the program's pipeline
// at each dot size, lights the dot under that pixel, or, between dots, the
// dot nearest to it.
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "render/BufferedRenderer.h"
#include "render/ColorDataF8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"
#include "render/PictureGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32 kSide = 512;  // the field's cells and the picture's pixels, as in the program
constexpr uint8 kUnpainted = 0xEE;

// The program's pipeline at one dot size, Monochrome (a live cell is
// state 15 whatever came before), over a 512 x 512 field and picture.
class Pipeline {
 public:
  explicit Pipeline(int size)
      : renderer(new LifeRenderer(make_row_function(3), nullptr), make_dots(size), 4),
        layout(kSide, kSide, size, size == 8 ? 7 : size, kSide, kSide),
        picture(size_t(kSide) * kSide) {
    for (int s = 0; s < 16; s++)
      color_dataF8[s] = uint8(s);
    renderer.ColorModelChanged();
    field.SetSize(kSide, kSide);
  }

  // Renders the field with only these cells (row, column) alive into a
  // fresh picture.
  void RenderOnly(const std::vector<std::pair<int32, int32>>& cells) {
    std::memset(field.GetBuffer(), 0, size_t(kSide / 32) * (kSide + 2) * 4);
    for (auto [row, column] : cells)
      cell_rows::SetRange(cell_rows::Row(field.GetBuffer(), kSide, row), column, column + 1, true);
    cell_rows::RefreshGhostRows(field.GetBuffer(), kSide, kSide);
    std::memset(picture.data(), kUnpainted, picture.size());
    const PixelMap source = field.GetBufferInfo();
    PixelMap destination(picture.data(), 0, kSide * 8, kSide, kSide, 8);
    renderer.Render(&source, &destination);
  }
  void RenderAll() {
    std::memset(field.GetBuffer(), 0xFF, size_t(kSide / 32) * (kSide + 2) * 4);
    std::memset(picture.data(), kUnpainted, picture.size());
    const PixelMap source = field.GetBufferInfo();
    PixelMap destination(picture.data(), 0, kSide * 8, kSide, kSide, 8);
    renderer.Render(&source, &destination);
  }
  bool Lit(int32 x, int32 y) const { return picture[size_t(y) * kSide + x] == 15; }
  // The squared distance from (x, y) to the nearest lit pixel; -1 with none.
  int32 NearestLit(int32 x, int32 y) const {
    int32 best = -1;
    for (int32 py = 0; py < kSide; py++)
      for (int32 px = 0; px < kSide; px++)
        if (Lit(px, py)) {
          const int32 d = (px - x) * (px - x) + (py - y) * (py - y);
          if (best < 0 || d < best) best = d;
        }
    return best;
  }

  Combrix field;
  BufferedRenderer renderer;
  PictureGeometry layout;
  std::vector<uint8> picture;
};

class PictureGeometryHitTest : public ::testing::TestWithParam<int> {};

// Pixels worth a look at one dot size: the picture's corners, the first
// pixels of even and odd rows (the half box that odd rows start with), the
// ends of the rows (the cut last dot of odd rows), the rows whose first
// dots show the end of the row above (the helix), the edges of the dots,
// and a sample of the rest.
std::vector<std::pair<int32, int32>> Pixels(const PictureGeometry& layout) {
  const int32 bw = layout.ScaleX();
  const int32 bh = layout.ScaleY();
  std::vector<std::pair<int32, int32>> pixels = {
      {0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {kSide - 1, kSide - 1}};
  const int32 lastRow = layout.BoxRows() - 1;
  for (int32 row : {0, 1, 2, 3, 4, 5, lastRow - 1, lastRow}) {
    const int32 top = row * bh;
    for (int32 dy = 0; dy < bh; dy++)
      for (int32 x : {0, 1, bw / 2 - 1, bw / 2, bw - 1, bw, bw + bw / 2, kSide - bw - 1,
                      kSide - bw / 2 - 1, kSide - bw / 2, kSide - 2, kSide - 1})
        if (x >= 0 && x < kSide) pixels.push_back({x, top + dy});
  }
  // Each pixel of one box in an even and an odd row, edges and gaps alike.
  for (int32 row : {6, 7})
    for (int32 dy = 0; dy < bh; dy++)
      for (int32 dx = 0; dx < bw + bw / 2; dx++)
        pixels.push_back({5 * bw + dx, row * bh + dy});
  std::mt19937 random(7);
  for (int i = 0; i < 150; i++)
    pixels.push_back({int32(random() % kSide), int32(random() % kSide)});
  return pixels;
}

TEST_P(PictureGeometryHitTest, TheCellUnderAPixelLightsTheDotUnderIt) {
  Pipeline pipeline(GetParam());
  const PictureGeometry& layout = pipeline.layout;
  // Which pixels are dots at all, as the renderer paints a full field.
  pipeline.RenderAll();
  std::vector<bool> dot(size_t(kSide) * kSide);
  for (int32 y = 0; y < kSide; y++)
    for (int32 x = 0; x < kSide; x++)
      dot[size_t(y) * kSide + x] = pipeline.Lit(x, y);
  auto nearestDot = [&](int32 x, int32 y) {
    int32 best = -1;
    for (int32 py = 0; py < kSide; py++)
      for (int32 px = 0; px < kSide; px++)
        if (dot[size_t(py) * kSide + px]) {
          const int32 d = (px - x) * (px - x) + (py - y) * (py - y);
          if (best < 0 || d < best) best = d;
        }
    return best;
  };
  for (auto [x, y] : Pixels(layout)) {
    SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ")");
    int32 cx = -1;
    int32 cy = -1;
    ASSERT_TRUE(layout.CellAt(x, y, &cx, &cy));
    ASSERT_TRUE(cx >= 0 && cx < kSide && cy >= 0 && cy < kSide);
    pipeline.RenderOnly({{cx, cy}});
    if (dot[size_t(y) * kSide + x])
      EXPECT_TRUE(pipeline.Lit(x, y)) << "cell (" << cx << ", " << cy << ")";
    else
      EXPECT_EQ(pipeline.NearestLit(x, y), nearestDot(x, y)) << "cell (" << cx << ", " << cy << ")";
  }
}

// Every pixel: DotAt says a pixel is a dot exactly where the renderer
// paints one.
TEST_P(PictureGeometryHitTest, DotsAreWhereTheRendererPaintsThem) {
  Pipeline pipeline(GetParam());
  pipeline.RenderAll();
  int32 bx = 0;
  int32 bb = 0;
  for (int32 y = 0; y < kSide; y++)
    for (int32 x = 0; x < kSide; x++)
      ASSERT_EQ(pipeline.layout.DotAt(x, y, &bx, &bb), pipeline.Lit(x, y))
          << "pixel (" << x << ", " << y << ")";
}

// One cell alone lights exactly the pixels of the dots that show it: the
// first and last dots of rows, the sheared rows that begin in the row
// above, the ghost row at the top, the last row of dots. (Where a row of
// dots is as wide as the field, the cell that ends an odd row starts the
// next row too: the seam of the helix.)
TEST_P(PictureGeometryHitTest, ACellLightsExactlyItsDot) {
  Pipeline pipeline(GetParam());
  const PictureGeometry& layout = pipeline.layout;
  const int32 last = layout.BoxesPerRow() - 1;
  const int32 bottom = layout.BoxRows() - 1;
  std::vector<PictureGeometry::Box> dots = {{0, 0},
                                            {last, 0},
                                            {0, 1},
                                            {last, 1},
                                            {0, 2},
                                            {0, 3},
                                            {1, 4},
                                            {2, 5},
                                            {last, 2},
                                            {0, bottom},
                                            {last, bottom},
                                            {last / 2, bottom - 1},
                                            {17 % (last + 1), 9 % (bottom + 1)}};
  for (const PictureGeometry::Box& place : dots) {
    SCOPED_TRACE(testing::Message() << "dot (" << place.x << ", " << place.b << ")");
    int32 cx = 0;
    int32 cy = 0;
    ASSERT_TRUE(layout.CellOfBox(place.x, place.b, &cx, &cy));
    pipeline.RenderOnly({{cx, cy}});
    int32 lit = 0;
    for (int32 y = 0; y < kSide; y++)
      for (int32 x = 0; x < kSide; x++) {
        int32 atX = 0;
        int32 atB = 0;
        int32 ax = -1;
        int32 ay = -1;
        if (layout.DotAt(x, y, &atX, &atB)) layout.CellOfBox(atX, atB, &ax, &ay);
        const bool mine = ax == cx && ay == cy;
        ASSERT_EQ(pipeline.Lit(x, y), mine) << "pixel (" << x << ", " << y << ")";
        lit += mine ? 1 : 0;
      }
    EXPECT_GT(lit, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DotSizes, PictureGeometryHitTest, ::testing::Values(1, 2, 4, 8));

// Only pixels of the picture hit a cell.
TEST(PictureGeometryHit, NothingOutsideThePicture) {
  const PictureGeometry small(512, 512, 4, 4, 96, 64);
  int32 row = 0;
  int32 column = 0;
  EXPECT_FALSE(small.DotAt(96 * 4 + 1, 1, &row, &column));
  EXPECT_FALSE(small.CellAt(0, 512, &row, &column));
  EXPECT_FALSE(small.CellAt(-1, 0, &row, &column));
  EXPECT_TRUE(small.CellAt(96 * 4 + 1, 1, &row, &column));  // beside the last dot
  EXPECT_EQ(column, 95);
}

// Neighbours on the grid whose odd rows lie half a dot to the right.
bool Neighbours(PictureGeometry::Box a, PictureGeometry::Box b) {
  if (a.b == b.b) return std::abs(a.x - b.x) == 1;
  if (std::abs(a.b - b.b) != 1) return false;
  const int32 left = (a.b & 1) != 0 ? a.x : a.x - 1;
  return b.x == left || b.x == left + 1;
}

TEST(PictureGeometryHit, ALineStepsFromNeighbourToNeighbour) {
  struct Case {
    PictureGeometry::Box from, to;
    size_t dots;
  };
  for (const Case& c :
       {Case{{3, 4}, {3, 4}, 1}, Case{{0, 0}, {10, 0}, 11}, Case{{10, 3}, {0, 3}, 11},
        Case{{5, 0}, {5, 10}, 11}, Case{{5, 1}, {0, 11}, 11}, Case{{0, 0}, {40, 17}, 50},
        Case{{60, 70}, {2, 1}, 93}}) {
    std::vector<PictureGeometry::Box> line;
    PictureGeometry::Line(c.from, c.to, &line);
    ASSERT_EQ(line.size(), c.dots) << c.to.x << "," << c.to.b;
    EXPECT_EQ(line.front(), c.from);
    EXPECT_EQ(line.back(), c.to);
    for (size_t i = 1; i < line.size(); i++)
      EXPECT_TRUE(Neighbours(line[i - 1], line[i]))
          << line[i - 1].x << "," << line[i - 1].b << " -> " << line[i].x << "," << line[i].b;
  }
}

}  // namespace
