// BufferedRenderer: the middle buffer's geometry, its life, and the failure
// of its area.
#include "render/BufferedRenderer.h"
#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"
#include "render/RenderRow_1_4GR.h"

#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Drives BufferedRenderer with two stages and checks the middle buffer that the first draws into
// and the second reads from. Where only the hand-over matters, Stage objects note the maps they
// receive in a Log; elsewhere real renderers do the drawing. Stage destructors write to the Log as
// well, so it has to be declared before the renderer that deletes them. The buffer is made by the
// first Render that can have one and then kept, which is why several tests render more than once.
struct Log {
  std::vector<PixelMap> sources;
  std::vector<PixelMap> destinations;
  int colorChanges = 0;
  int deaths = 0;
};

// A stage of any scale that records what it is given and marks the first
// byte of its destination.
class Stage : public Renderer {
 public:
  // The scales go to the base class unchecked, so a test can pose as a stage with a scale of 0 or
  // below.
  Stage(Log* log, int32 sx, int32 sy, uint8 mark = 0) : Renderer(sx, sy), log(log), mark(mark) {}
  ~Stage() override { log->deaths++; }
  void ColorModelChanged() override { log->colorChanges++; }
  void Render(const PixelMap* source, PixelMap* destination) override {
    // The maps are stored by value, but their bits still point at the live buffer, not at a
    // snapshot of its pixels.
    log->sources.push_back(*source);
    log->destinations.push_back(*destination);
    if (mark != 0) *static_cast<uint8*>(destination->bits) = mark;
  }

 private:
  Log* log;
  uint8 mark;
};

class BufferedRendererTest : public ::testing::Test {
 protected:
  // Cancels failures still pending when a test stops early, so that they don't hit the next test's
  // areas.
  void TearDown() override { debug_fail_next_areas(0); }
};

TEST_F(BufferedRendererTest, ScaleIsTheProductOfTheStages) {
  Log a, b;
  BufferedRenderer stages(new Stage(&a, 1, 1), new Stage(&b, 8, 7), 4);
  EXPECT_EQ(stages.ScaleX(), 8);
  EXPECT_EQ(stages.ScaleY(), 7);
  // Each axis multiplies on its own: 2 x 5 = 10 across, 3 x 7 = 21 down.
  BufferedRenderer mixed(new Stage(&a, 2, 3), new Stage(&b, 5, 7), 4);
  EXPECT_EQ(mixed.ScaleX(), 10);
  EXPECT_EQ(mixed.ScaleY(), 21);
  // Nothing has been rendered yet, so there is no area, and a pixelSize of 0 marks the map as
  // unset.
  EXPECT_EQ(stages.BufferArea(), -1);
  EXPECT_EQ(stages.Buffer().pixelSize, 0);
}

TEST_F(BufferedRendererTest, MiddleBufferOfEachDotSizeOn512By512) {
  struct Row {
    int32 size, width, height, bitsPerRow;
    size_t bytes;
  };
  // Dot size 8 gives 512 / 8 = 64 columns and 512 / 7 = 73 rows, rounded down. A row is 64 x 4 =
  // 256 bits or 32 bytes, and 73 of them make 2336 bytes, which the area rounds up to a page of
  // 4096. The other sizes already fill whole pages: size 2 needs 128 x 256 = 32768 bytes.
  const std::vector<Row> table = {
      {1, 512, 512, 2048, 131072},
      {2, 256, 256, 1024, 32768},
      {4, 128, 128, 512, 8192},
      {8, 64, 73, 256, 4096},
  };
  // One bit per cell: 16 words of 32 cells in each of 512 rows.
  std::vector<uint32> cells(512 / 32 * 512);
  std::vector<uint8> pixels(512 * 512);
  PixelMap source(cells.data(), 0, 512, 512, 512, 1);
  PixelMap destination(pixels.data(), 0, 512 * 8, 512, 512, 8);
  for (const Row& row : table) {
    SCOPED_TRACE("dot size " + std::to_string(row.size));
    BufferedRenderer renderer(new LifeRenderer(new RenderRow_1_4GR, nullptr), make_dots(row.size),
                              4);
    renderer.Render(&source, &destination);
    const PixelMap& buffer = renderer.Buffer();
    EXPECT_GE(renderer.BufferArea(), 0);
    EXPECT_NE(buffer.bits, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.bits) % B_PAGE_SIZE, 0u);
    EXPECT_EQ(buffer.offset, 0);
    EXPECT_EQ(buffer.width, row.width);
    EXPECT_EQ(buffer.height, row.height);
    EXPECT_EQ(buffer.bitsPerRow, row.bitsPerRow);
    EXPECT_EQ(buffer.pixelSize, 4);
    EXPECT_EQ(renderer.BufferBytes(), row.bytes);
  }
}

TEST_F(BufferedRendererTest, RowsAreRoundedUpToWholeWords) {
  struct Case {
    int32 w, h, pixelSize, bitsPerRow, mapWidth;
  };
  // Nine pixels of 4 bits take 36 bits, so the row grows to 64 and the map is 64 / 4 = 16 pixels
  // wide. Eight such pixels fill 32 bits exactly and gain nothing.
  const std::vector<Case> cases = {
      {9, 3, 4, 64, 16}, {8, 1, 4, 32, 8}, {1, 1, 4, 32, 8}, {33, 2, 1, 64, 64}, {5, 5, 8, 64, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " pixels of " + std::to_string(c.pixelSize) + " bits");
    Log a, b;
    BufferedRenderer renderer(new Stage(&a, 1, 1), new Stage(&b, 1, 1), c.pixelSize);
    std::vector<uint8> in(64), out(1024);
    PixelMap source(in.data(), 0, 64, c.w, c.h, 1);
    // Wider and higher than every case, so the source alone sets the buffer's size.
    PixelMap destination(out.data(), 0, 1024, 100, 8, 8);
    renderer.Render(&source, &destination);
    EXPECT_EQ(renderer.Buffer().bitsPerRow, c.bitsPerRow);
    EXPECT_EQ(renderer.Buffer().width, c.mapWidth);
    EXPECT_EQ(renderer.Buffer().height, c.h);
    EXPECT_EQ(renderer.BufferBytes(), size_t(B_PAGE_SIZE));
    ASSERT_EQ(a.destinations.size(), 1u);
    // The same address in both logs shows that the second stage reads what the first wrote, with
    // no copy between.
    EXPECT_EQ(a.destinations[0].bits, renderer.Buffer().bits);
    ASSERT_EQ(b.sources.size(), 1u);
    EXPECT_EQ(b.sources[0].bits, renderer.Buffer().bits);
  }
}

TEST_F(BufferedRendererTest, TheBufferIsNeverResizedNorCleared) {
  Log a, b;
  BufferedRenderer renderer(new Stage(&a, 1, 1, 0x5A), new Stage(&b, 2, 2), 4);
  std::vector<uint8> in(4096), out(1 << 16);
  PixelMap small(in.data(), 0, 64, 16, 8, 1);
  PixelMap smallOut(out.data(), 0, 256, 32, 16, 8);
  renderer.Render(&small, &smallOut);
  const PixelMap first = renderer.Buffer();
  EXPECT_EQ(first.width, 16);
  EXPECT_EQ(first.height, 8);
  // The first stage marks only byte 0, so this byte survives the next Render only if the buffer is
  // neither cleared nor replaced.
  static_cast<uint8*>(first.bits)[1] = 0x77;
  // Needs far more than the 16 x 8 buffer holds, yet must be drawn through it.
  PixelMap large(in.data(), 0, 512, 512, 64, 1);
  PixelMap largeOut(out.data(), 0, 1024, 128, 64, 8);
  renderer.Render(&large, &largeOut);
  EXPECT_EQ(renderer.Buffer().bits, first.bits);
  EXPECT_EQ(renderer.Buffer().width, 16);
  EXPECT_EQ(renderer.Buffer().height, 8);
  EXPECT_EQ(static_cast<uint8*>(first.bits)[1], 0x77);
  ASSERT_EQ(b.sources.size(), 2u);
  EXPECT_EQ(b.sources[1].width, 16);
}

TEST_F(BufferedRendererTest, AFailedAreaPaintsNothingAndIsTriedAgain) {
  std::vector<uint32> cells(2 * 8, 0xFFFFFFFF);
  std::vector<uint8> pixels(64 * 8, 0xEE);
  PixelMap source(cells.data(), 0, 64, 64, 8, 1);
  PixelMap destination(pixels.data(), 0, 64 * 8, 64, 8, 8);
  BufferedRenderer renderer(new LifeRenderer(new RenderRow_1_4GR, nullptr), new HexRendererF8_1, 4);
  // Covers the next two Render calls, each of which tries for an area once; the third gets one.
  debug_fail_next_areas(2);
  renderer.Render(&source, &destination);
  EXPECT_LT(renderer.BufferArea(), 0);
  EXPECT_EQ(renderer.Buffer().pixelSize, 0);
  renderer.Render(&source, &destination);
  // Checked after both failed calls, since 0xEE is the filler from before the first.
  for (uint8 p : pixels)
    ASSERT_EQ(p, 0xEE);
  renderer.Render(&source, &destination);
  EXPECT_GE(renderer.BufferArea(), 0);
  EXPECT_EQ(pixels[0], 1);  // alive for one frame: colour state 1, palette index 1
}

TEST_F(BufferedRendererTest, EmptyFramesAndScalelessStagesGetNoBuffer) {
  Log a, b;
  std::vector<uint8> in(4096), out(4096);
  PixelMap nothing(in.data(), 0, 64, 0, 0, 1);
  PixelMap source(in.data(), 0, 64, 64, 8, 1);
  PixelMap destination(out.data(), 0, 512, 64, 8, 8);
  {
    // An empty first frame does not fix the buffer at no size.
    BufferedRenderer renderer(new Stage(&a, 1, 1), new Stage(&b, 1, 1), 4);
    renderer.Render(&nothing, &destination);
    EXPECT_EQ(renderer.Buffer().pixelSize, 0);
    EXPECT_TRUE(a.sources.empty());
    renderer.Render(&source, &destination);
    EXPECT_EQ(renderer.Buffer().width, 64);
    EXPECT_EQ(a.sources.size(), 1u);
  }
  // Scale of the first stage, then of the second: a product of 0 or below must be refused
  // whichever stage causes it.
  for (auto [fx, sx] : std::vector<std::pair<int32, int32>>{{0, 1}, {1, 0}, {-1, 1}}) {
    Log c, d;
    BufferedRenderer renderer(new Stage(&c, fx, 1), new Stage(&d, sx, 1), 4);
    renderer.Render(&source, &destination);
    // Asked directly, InitBuffer reports the refusal as a negative value, while Render just draws
    // nothing.
    EXPECT_LT(renderer.InitBuffer(&source, &destination), 0);
    EXPECT_EQ(renderer.Buffer().pixelSize, 0);
    EXPECT_TRUE(c.sources.empty());
    EXPECT_TRUE(d.sources.empty());
  }
  // No stages at all: no scale, nothing drawn, nothing to delete.
  BufferedRenderer none(nullptr, nullptr, 4);
  EXPECT_EQ(none.ScaleX(), 0);
  none.Render(&source, &destination);
  none.ColorModelChanged();
  // A LifeRenderer without a row function has no scale either.
  BufferedRenderer noFunction(new LifeRenderer(nullptr, nullptr), new HexRendererF8_1, 4);
  EXPECT_EQ(noFunction.ScaleX(), 0);
  noFunction.Render(&source, &destination);
  EXPECT_EQ(noFunction.Buffer().pixelSize, 0);
}

TEST_F(BufferedRendererTest, ColourChangesReachBothStagesAndBothAreDeleted) {
  Log a, b;
  {
    BufferedRenderer renderer(new Stage(&a, 1, 1), new Stage(&b, 1, 1), 4);
    renderer.ColorModelChanged();
    EXPECT_EQ(a.colorChanges, 1);
    EXPECT_EQ(b.colorChanges, 1);
  }
  // The inner scope has ended and the renderer with it; a count of 1 rules out both a leak and a
  // double delete.
  EXPECT_EQ(a.deaths, 1);
  EXPECT_EQ(b.deaths, 1);
}

}  // namespace
