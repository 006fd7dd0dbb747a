// The software painter against plain per-pixel models.
#include "interface/private/Painter.h"
#include "interface/private/RectList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Shapes, blits and masks are painted into small framebuffers in memory, and the pixels are
// compared with a model worked out separately in the test. Canvas holds the framebuffer with its
// clip and hands out painters for both, while State() supplies the colours and the drawing mode.
// Background, high and low colour all differ, so a pixel shows which of them it got. Rectangle
// lists are checked against a grid of cells, and the random tests use fixed seeds so that a
// failure can be repeated.
constexpr uint32 kDst = 0xff204060;
constexpr uint32 kHigh = 0xffff8000;
constexpr uint32 kLow = 0xff0000ff;

struct Canvas {
  Framebuffer fb;
  std::vector<IntRect> clip;
  Canvas(int32 w, int32 h, uint32 fill = kDst) {
    fb.Resize(w, h, fill);
    // Drawing is open to the whole canvas until a test replaces the clip.
    clip.push_back(fb.Bounds());
  }
  // The painter receives a bare pointer to the clip's rectangles, so take a new one after changing
  // the clip.
  Painter painter() { return Painter(fb, clip.data(), static_cast<int32>(clip.size())); }
  uint32 at(int32 x, int32 y) const { return fb.Pixel(x, y); }
  int count(uint32 color) const {
    int n = 0;
    for (int32 y = 0; y < fb.Height(); y++) {
      for (int32 x = 0; x < fb.Width(); x++)
        n += fb.Pixel(x, y) == color ? 1 : 0;
    }
    return n;
  }
};

PaintState State(drawing_mode mode, pattern p = B_SOLID_HIGH) {
  PaintState s;
  s.high = kHigh;
  s.low = kLow;
  s.mode = mode;
  s.pat = p;
  return s;
}

// The pattern repeats every eight pixels from the canvas origin, not from the shape being filled.
// The highest bit is the leftmost pixel: a row of 0xf0 sets x 0 to 3 and clears 4 to 7.
bool Bit(const pattern& p, int32 x, int32 y) { return (p.data[y % 8] & (0x80 >> (x % 8))) != 0; }

// Only the colour channels flip and the alpha stays full, so kDst 0xff204060 becomes 0xffdfbf9f,
// and a second call restores it.
uint32 Invert(uint32 c) { return 0xff000000 | (~c & 0x00ffffff); }

// What each mode makes of one pixel, written out plainly.
uint32 Expected(drawing_mode mode, bool bit, uint32 dst) {
  switch (mode) {
    case B_OP_COPY:
      return bit ? kHigh : kLow;
    case B_OP_OVER:
      return bit ? kHigh : dst;
    case B_OP_ERASE:
      return bit ? kLow : dst;
    case B_OP_INVERT:
      return bit ? Invert(dst) : dst;
    // No listed mode yields 0 with these colours, so a mode added to the table without a case here
    // fails the comparison.
    default:
      return 0;
  }
}

TEST(Painter, DrawingModesFollowThePatternBitByBit) {
  // The rows cover halves, alternating pixels, a full and an empty row, and the outer pixels alone
  // against the inner ones, so a shifted or mirrored pattern shows up.
  const pattern stripes = {{0xf0, 0x0f, 0xaa, 0x55, 0xff, 0x00, 0x81, 0x7e}};
  struct Case {
    drawing_mode mode;
    pattern pat;
  } cases[] = {
      {B_OP_COPY, B_SOLID_HIGH}, {B_OP_COPY, B_SOLID_LOW},    {B_OP_COPY, stripes},
      {B_OP_OVER, B_SOLID_HIGH}, {B_OP_OVER, stripes},        {B_OP_ERASE, B_SOLID_HIGH},
      {B_OP_ERASE, stripes},     {B_OP_INVERT, B_SOLID_HIGH}, {B_OP_INVERT, stripes},
      {B_OP_OVER, B_SOLID_LOW},
  };
  for (const Case& c : cases) {
    Canvas canvas(20, 20);
    // The right and bottom edges are exclusive, so this fills x 3 to 16 and y 2 to 12. The corner
    // is off the multiples of eight on purpose: a pattern started at the rectangle would not
    // match.
    IntRect r(3, 2, 17, 13);
    canvas.painter().FillRect(r, State(c.mode, c.pat));
    for (int32 y = 0; y < 20; y++) {
      for (int32 x = 0; x < 20; x++) {
        uint32 want = r.Contains(x, y) ? Expected(c.mode, Bit(c.pat, x, y), kDst) : kDst;
        ASSERT_EQ(canvas.at(x, y), want) << "mode " << c.mode << " at " << x << "," << y;
      }
    }
  }
}

TEST(Painter, AlphaModeBlendsByTheHighColoursAlpha) {
  Canvas canvas(4, 4, 0xff000000);
  PaintState s = State(B_OP_ALPHA);
  s.high = 0x80ffffff;  // white at half strength
  canvas.painter().FillRect(IntRect(0, 0, 4, 4), s);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel, with one step
  // allowed for rounding.
  uint32 p = canvas.at(1, 1);
  for (int shift : {0, 8, 16}) {
    int v = static_cast<int>((p >> shift) & 0xff);
    EXPECT_NEAR(v, 128, 1);
  }
}

// A set of pixels as a grid, the model of a rectangle list.
struct Grid {
  int32 w, h;
  std::vector<char> cells;
  Grid(int32 W, int32 H) : w(W), h(H), cells(static_cast<size_t>(W * H), 0) {}
  // The rectangle is cut to the grid first, so one that sticks out is fine and an empty one
  // changes nothing.
  void Set(const IntRect& r, char v) {
    for (int32 y = std::max(0, r.y0); y < std::min(h, r.y1); y++)
      for (int32 x = std::max(0, r.x0); x < std::min(w, r.x1); x++)
        cells[static_cast<size_t>(y * w + x)] = v;
  }
  // There is no range check here, so callers must stay within the grid.
  bool At(int32 x, int32 y) const { return cells[static_cast<size_t>(y * w + x)] != 0; }
};

IntRect RandomRect(std::mt19937& rng, int32 size) {
  // The range goes three past each side, -3 to 27 for a size of 24, so rectangles also stick out
  // of the area. Sorting the coordinates keeps the corners in order, and two equal ones make an
  // empty rectangle.
  std::uniform_int_distribution<int32> d(-3, size + 3);
  int32 a = d(rng), b = d(rng), c = d(rng), e = d(rng);
  return IntRect(std::min(a, b), std::min(c, e), std::max(a, b), std::max(c, e));
}

TEST(RectList, MatchesAPixelGridUnderRandomOperations) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; round++) {
    // Each round starts with an empty list, so subtracting from and intersecting with nothing get
    // tried too.
    std::vector<IntRect> list;
    Grid grid(24, 24);
    for (int op = 0; op < 12; op++) {
      IntRect r = RandomRect(rng, 24);
      int kind = static_cast<int>(rng() % 3);
      if (kind == 0) {
        rect_list::Include(&list, r);
        grid.Set(r, 1);
      } else if (kind == 1) {
        rect_list::Subtract(&list, r);
        grid.Set(r, 0);
      } else {
        rect_list::Intersect(&list, r);
        // Set() can only fill or clear a rectangle, so the intersection is built cell by cell in a
        // second grid.
        Grid kept(24, 24);
        for (int32 y = 0; y < 24; y++)
          for (int32 x = 0; x < 24; x++)
            kept.cells[static_cast<size_t>(y * 24 + x)] = grid.At(x, y) && r.Contains(x, y);
        grid = kept;
      }
    }
    // Same pixels, and every pixel covered once only.
    for (int32 y = 0; y < 24; y++) {
      for (int32 x = 0; x < 24; x++) {
        // Counting the rectangles over a pixel catches overlaps, which a plain yes or no would
        // miss: two rectangles sharing it give 2 where 1 is wanted.
        int covering = 0;
        for (const IntRect& a : list)
          covering += a.Contains(x, y) ? 1 : 0;
        ASSERT_EQ(covering, grid.At(x, y) ? 1 : 0) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

TEST(Painter, ClippingKeepsToTheClipAndTouchesEachPixelOnce) {
  std::mt19937 rng(11);
  for (int round = 0; round < 100; round++) {
    Canvas canvas(30, 30);
    // The four random rectangles may overlap, but Include() keeps the list free of overlaps.
    // Pushing them straight onto the clip would let a shared pixel be inverted twice.
    canvas.clip.clear();
    for (int i = 0; i < 4; i++)
      rect_list::Include(&canvas.clip, RandomRect(rng, 30));
    IntRect fill = RandomRect(rng, 30);
    // Inverting twice gives back the picture only if no pixel was hit twice.
    canvas.painter().FillRect(fill, State(B_OP_INVERT));
    for (int32 y = 0; y < 30; y++) {
      for (int32 x = 0; x < 30; x++) {
        bool inside = fill.Contains(x, y) && rect_list::Contains(canvas.clip, x, y);
        ASSERT_EQ(canvas.at(x, y), inside ? Invert(kDst) : kDst) << x << "," << y;
      }
    }
    canvas.painter().FillRect(fill, State(B_OP_INVERT));
    // All 30 * 30 pixels must be back to the background.
    ASSERT_EQ(canvas.count(kDst), 900);
  }
}

TEST(Painter, TouchedCoversExactlyWhatChanged) {
  Canvas canvas(40, 40);
  canvas.clip = {IntRect(10, 10, 30, 30)};
  // The touched area is asked of the painter that did the drawing, so it is kept in a variable
  // here.
  Painter p = canvas.painter();
  p.FillRect(IntRect(0, 0, 20, 20), State(B_OP_COPY));
  // The fill covers 0 to 20 and the clip 10 to 30, which leaves 10 to 20 on both axes.
  EXPECT_EQ(p.Touched(), IntRect(10, 10, 20, 20));
}

TEST(Painter, LinesReachBothEndsAndStayConnected) {
  struct Case {
    int32 ax, ay, bx, by;
  } cases[] = {{2, 2, 30, 2},  {5, 30, 5, 1},  {1, 1, 30, 30},
               {30, 3, 2, 20}, {4, 28, 25, 6}, {7, 7, 7, 7}};
  for (const Case& c : cases) {
    Canvas canvas(32, 32);
    canvas.painter().StrokeLine(c.ax, c.ay, c.bx, c.by, State(B_OP_COPY));
    EXPECT_EQ(canvas.at(c.ax, c.ay), kHigh);
    EXPECT_EQ(canvas.at(c.bx, c.by), kHigh);
    // One pixel is drawn for each step along the longer axis, plus the start. From 30,3 to 2,20
    // the distances are 28 and 17, so 29 pixels are due.
    int expected = std::max(std::abs(c.bx - c.ax), std::abs(c.by - c.ay)) + 1;
    EXPECT_EQ(canvas.count(kHigh), expected)
        << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
    // Every drawn pixel but the ends has a drawn neighbour on each side.
    for (int32 y = 0; y < 32; y++) {
      for (int32 x = 0; x < 32; x++) {
        if (canvas.at(x, y) != kHigh) continue;
        int neighbours = 0;
        // The ends all lie between 1 and 30, so looking one pixel around a drawn one stays on the
        // canvas.
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++)
            if ((dx != 0 || dy != 0) && canvas.at(x + dx, y + dy) == kHigh) neighbours++;
        bool end = (x == c.ax && y == c.ay) || (x == c.bx && y == c.by);
        // A single point has no neighbours to ask for.
        if (expected > 1) {
          EXPECT_GE(neighbours, end ? 1 : 2) << x << "," << y;
        }
      }
    }
  }
}

TEST(Painter, LinesFarOutsideAreCutToTheVisiblePart) {
  Canvas canvas(32, 32);
  // From far left to far right through the middle of the canvas, at a slope.
  canvas.painter().StrokeLine(-16000000, -16000000 + 16, 16000000, 16000000 + 16, State(B_OP_COPY));
  // The line satisfies y = x + 16 throughout, so it enters at 0,16 and leaves at 15,31. Cutting it
  // must not shift it by even one pixel.
  for (int32 x = 0; x < 16; x++) {
    EXPECT_EQ(canvas.at(x, x + 16), kHigh) << x;
  }
  EXPECT_EQ(canvas.count(kHigh), 16);
  Canvas missed(32, 32);
  // This one spans the canvas in x but runs between rows 50 and 60, below the last row, so nothing
  // may be drawn.
  missed.painter().StrokeLine(-100, 50, 100, 60, State(B_OP_COPY));
  EXPECT_EQ(missed.count(kHigh), 0);
}

TEST(Painter, EllipsesAreSymmetricFilledAndRingedWithoutGaps) {
  // Radii of half the width and height turn the round rectangle into an ellipse. The sizes 28x20,
  // 7x7 and 21x30 mix even and odd sides, where the middle falls between pixels or on one.
  for (IntRect r : {IntRect(2, 2, 30, 22), IntRect(0, 0, 7, 7), IntRect(5, 1, 26, 31)}) {
    Canvas fill(32, 32);
    fill.painter().FillRoundRect(r, r.Width() / 2.0F, r.Height() / 2.0F, State(B_OP_COPY));
    Canvas ring(32, 32);
    ring.painter().StrokeRoundRect(r, r.Width() / 2.0F, r.Height() / 2.0F, State(B_OP_COPY));
    int32 cx = (r.x0 + r.x1 - 1) / 2;
    int32 cy = (r.y0 + r.y1 - 1) / 2;
    EXPECT_EQ(fill.at(cx, cy), kHigh);
    EXPECT_EQ(fill.at(r.x0, r.y0), kDst);  // corners are outside
    EXPECT_EQ(fill.at(r.x1 - 1, r.y1 - 1), kDst);
    for (int32 y = 0; y < 32; y++) {
      for (int32 x = 0; x < 32; x++) {
        bool in = fill.at(x, y) == kHigh;
        ASSERT_FALSE(in && !r.Contains(x, y));
        // Mirror images across both axes of the rectangle.
        ASSERT_EQ(in, fill.at(r.x0 + r.x1 - 1 - x, y) == kHigh) << x << "," << y;
        // The last row inside is y1 - 1, hence the 1 taken off: with rows 2 to 21, row 2 mirrors
        // to 2 + 22 - 1 - 2 = 21.
        ASSERT_EQ(in, fill.at(x, r.y0 + r.y1 - 1 - y) == kHigh) << x << "," << y;
        if (ring.at(x, y) == kHigh) {
          ASSERT_TRUE(in) << "the ring lies inside the fill at " << x << "," << y;
        }
      }
      // A row with any of the shape has ring pixels at both of its ends.
      bool rowHasFill = false;
      // These become the first and last filled column of the row, with -1 meaning none yet.
      int32 a = -1;
      int32 b = -1;
      for (int32 x = 0; x < 32; x++) {
        if (fill.at(x, y) == kHigh) {
          if (a < 0) a = x;
          b = x;
          rowHasFill = true;
        }
      }
      if (rowHasFill) {
        EXPECT_EQ(ring.at(a, y), kHigh) << "row " << y;
        EXPECT_EQ(ring.at(b, y), kHigh) << "row " << y;
      }
    }
    // A very small ring may close over its own centre, so the hole is asked for only above six
    // pixels.
    if (r.Width() > 6 && r.Height() > 6) {
      EXPECT_EQ(ring.at(cx, cy), kDst);
    }
  }
}

TEST(Painter, TrianglesCoverTheirInsideAndNothingFarOutside) {
  // The values are x and y in turn. The halves put each vertex at a pixel's centre, so 4.5, 2.5
  // belongs to pixel 4,2.
  const float xy[] = {4.5F, 2.5F, 28.5F, 14.5F, 9.5F, 29.5F};
  Canvas canvas(32, 32);
  canvas.painter().FillPolygon(xy, 3, State(B_OP_COPY));
  // Gives the signed distance of a point from edge i, the cross product divided by the edge's
  // length. With the vertices in this order, inside is positive: the third vertex lies about 21.9
  // from edge 0. The remainder by 6 leads the last edge back to the first vertex.
  auto side = [&](int i, float px, float py) {
    float x0 = xy[2 * i], y0 = xy[2 * i + 1];
    float x1 = xy[(2 * i + 2) % 6], y1 = xy[(2 * i + 3) % 6];
    float len = std::hypot(x1 - x0, y1 - y0);
    return ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)) / len;
  };
  for (int32 y = 0; y < 32; y++) {
    for (int32 x = 0; x < 32; x++) {
      float px = x + 0.5F, py = y + 0.5F;
      float d0 = side(0, px, py), d1 = side(1, px, py), d2 = side(2, px, py);
      // Pixels from 1 inside an edge to 1.5 outside it are left unjudged, so the test does not
      // dictate how edges are rounded.
      bool deepInside = d0 > 1 && d1 > 1 && d2 > 1;
      bool farOutside = d0 < -1.5F || d1 < -1.5F || d2 < -1.5F;
      if (deepInside) {
        EXPECT_EQ(canvas.at(x, y), kHigh) << x << "," << y;
      }
      if (farOutside) {
        EXPECT_EQ(canvas.at(x, y), kDst) << x << "," << y;
      }
    }
  }
  // These lie on the edges, in the band skipped above, so they need checks of their own.
  EXPECT_EQ(canvas.at(4, 2), kHigh);  // the vertices themselves
  EXPECT_EQ(canvas.at(28, 14), kHigh);
  EXPECT_EQ(canvas.at(9, 29), kHigh);
}

TEST(Painter, EightBitBlitsMapThroughThePaletteAndScaleByNearestPixel) {
  uint32 palette[256];
  for (int i = 0; i < 256; i++)
    palette[i] = 0xff000000 | (static_cast<uint32>(i) * 0x010101);
  const uint8 src[2 * 4] = {10, 20, 0, 0, 30, B_TRANSPARENT_MAGIC_CMAP8, 0, 0};  // 2x2, rows of 4
  Canvas copy(8, 8);
  copy.painter().Blit8(src, 4, palette, IntRect(0, 0, 2, 2), IntRect(2, 2, 6, 6), State(B_OP_COPY));
  for (int32 y = 2; y < 6; y++) {
    for (int32 x = 2; x < 6; x++) {
      // Each source pixel covers two by two in the target: 5,4 comes from column 1 of row 1. In
      // copy mode the transparent index found there is looked up in the palette like the others.
      uint8 index = src[((y - 2) / 2) * 4 + (x - 2) / 2];
      EXPECT_EQ(copy.at(x, y), palette[index]) << x << "," << y;
    }
  }
  EXPECT_EQ(copy.at(1, 1), kDst);
  Canvas over(8, 8);
  over.painter().Blit8(src, 4, palette, IntRect(0, 0, 2, 2), IntRect(0, 0, 2, 2), State(B_OP_OVER));
  // Row 1 starts at src[4], which holds 30. A painter that took the row length from the width
  // would read src[2], a 0.
  EXPECT_EQ(over.at(0, 1), palette[30]);
  EXPECT_EQ(over.at(1, 1), kDst);  // the transparent index leaves the picture alone
}

TEST(Painter, MasksBlendByCoverage) {
  const uint8 mask[3] = {0, 128, 255};
  Canvas canvas(3, 1, 0xff000000);
  PaintState s = State(B_OP_OVER);
  s.high = 0xffffffff;
  // White over black makes the result equal the coverage: 0 leaves the pixel alone, 128 gives
  // about half and 255 replaces it.
  canvas.painter().DrawMask(mask, 3, 0, 0, 3, 1, s);
  EXPECT_EQ(canvas.at(0, 0), 0xff000000U);
  EXPECT_NEAR(static_cast<int>(canvas.at(1, 0) & 0xff), 128, 1);
  EXPECT_EQ(canvas.at(2, 0), 0xffffffffU);
}

TEST(Framebuffer, ResizingKeepsTheTopLeftAndFillsTheRest) {
  Framebuffer fb;
  ASSERT_TRUE(fb.Resize(4, 3, 0xff111111));
  std::vector<IntRect> clip{fb.Bounds()};
  // One pixel in another colour shows that the contents survive the resize, not just the fill.
  Painter(fb, clip.data(), 1).FillRect(IntRect(1, 1, 2, 2), State(B_OP_COPY));
  ASSERT_TRUE(fb.Resize(6, 5, 0xff222222));
  EXPECT_EQ(fb.Pixel(1, 1), kHigh);
  EXPECT_EQ(fb.Pixel(0, 0), 0xff111111U);
  EXPECT_EQ(fb.Pixel(5, 4), 0xff222222U);
  // A negative side or one above kMaxSide is refused, and the framebuffer keeps its size of 6, as
  // the last line checks.
  EXPECT_FALSE(fb.Resize(-1, 5, 0));
  EXPECT_FALSE(fb.Resize(Framebuffer::kMaxSide + 1, 1, 0));
  EXPECT_EQ(fb.Width(), 6);
}

}  // namespace
