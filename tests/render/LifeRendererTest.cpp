// LifeRenderer: the rows it hands to its row functions (the de-shear), its
// clipping, and the ownership of its functions.
#include "RenderModel.h"

#include "render/LifeRenderer.h"
#include "render/RenderRow_1_4M.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
  const uint32* source;
  int32 position;
  void* destination;
  int32 count;
  int32 bitsPerRow;
  int32 function;  // which recorder was called
};

// A row function that only records how it is called.
class Recorder : public RenderRowFunction {
 public:
  Recorder(std::vector<Call>* calls, int32 id, int32 sx = 1, int32 sy = 1, int* deaths = nullptr)
      : RenderRowFunction(1, 4, sx, sy), calls(calls), id(id), deaths(deaths) {}
  ~Recorder() override {
    if (deaths != nullptr) (*deaths)++;
  }
  void operator()(const uint32* source, int32 position, void* destination, int32 count,
                  int32 bitsPerRow) override {
    calls->push_back({source, position, destination, count, bitsPerRow, id});
  }

 private:
  std::vector<Call>* calls;
  int32 id;
  int* deaths;
};

struct Layout {
  int32 srcOffset, srcBitsPerRow, srcW, srcH;
  int32 dstBitsPerRow, dstW, dstH;
  int32 scaleX, scaleY;
};

TEST(LifeRendererTest, RowIReadsFromStartPlusIRowsLessHalfI) {
  const std::vector<Layout> setups = {
      {0, 512, 512, 512, 2048, 512, 512, 1, 1},  // the program's field
      {0, 64, 64, 7, 256, 64, 7, 1, 1},
      {96, 64, 64, 5, 256, 64, 9, 1, 1},  // an offset source, a taller destination
      {0, 96, 96, 6, 256, 40, 6, 1, 1},   // a narrower destination
      {0, 64, 64, 8, 256, 64, 30, 2, 3},  // a function with a scale
  };
  for (const Layout& s : setups) {
    SCOPED_TRACE("source " + std::to_string(s.srcW) + " x " + std::to_string(s.srcH) + ", scale " +
                 std::to_string(s.scaleX) + " x " + std::to_string(s.scaleY));
    std::vector<uint32> cells(size_t(s.srcOffset + s.srcBitsPerRow * s.srcH) / 32 + 1);
    std::vector<uint32> middle(size_t(s.dstBitsPerRow / 32) * s.dstH);
    PixelMap source(cells.data(), s.srcOffset, s.srcBitsPerRow, s.srcW, s.srcH, 1);
    PixelMap destination(middle.data(), 0, s.dstBitsPerRow, s.dstW, s.dstH, 4);
    std::vector<Call> calls;
    LifeRenderer renderer(new Recorder(&calls, 1, s.scaleX, s.scaleY), nullptr);
    EXPECT_EQ(renderer.ScaleX(), s.scaleX);
    EXPECT_EQ(renderer.ScaleY(), s.scaleY);
    renderer.Render(&source, &destination);

    const int32 rows = std::min(s.dstH / s.scaleY, s.srcH);
    const int32 count = std::min(s.dstW / s.scaleX, s.srcW);
    ASSERT_EQ(int32(calls.size()), rows);
    for (int32 i = 0; i < rows; i++) {
      EXPECT_EQ(calls[i].source, cells.data());
      EXPECT_EQ(calls[i].position, s.srcOffset + i * s.srcBitsPerRow - i / 2) << "row " << i;
      EXPECT_EQ(calls[i].destination, &middle[size_t(i * s.scaleY) * (s.dstBitsPerRow / 32)])
          << "row " << i;
      EXPECT_EQ(calls[i].count, count);
      EXPECT_EQ(calls[i].bitsPerRow, s.dstBitsPerRow);
    }
  }
}

TEST(LifeRendererTest, OddRowsUseTheOddFunction) {
  std::vector<Call> calls;
  LifeRenderer renderer(new Recorder(&calls, 1), new Recorder(&calls, 2));
  std::vector<uint32> cells(2 * 5);
  std::vector<uint32> middle(8 * 5);
  PixelMap source(cells.data(), 0, 64, 64, 5, 1);
  PixelMap destination(middle.data(), 0, 256, 64, 5, 4);
  renderer.Render(&source, &destination);
  ASSERT_EQ(calls.size(), 5u);
  for (int32 i = 0; i < 5; i++)
    EXPECT_EQ(calls[i].function, (i & 1) ? 2 : 1) << i;
}

TEST(LifeRendererTest, DestinationCellShowsTheDeShearedField) {
  // Real pixels: destination pixel (x, i) shows the field's bit
  // i * bitsPerRow - floor(i / 2) + x; the first floor(i / 2) pixels of
  // row i are the last cells of row i - 1.
  const int32 W = 64, H = 9;
  std::vector<uint32> cells(size_t(W / 32) * H);
  uint32 v = 0x9E3779B9;
  for (auto& w : cells) {
    v ^= v << 13;
    v ^= v >> 17;
    v ^= v << 5;
    w = v;
  }
  std::vector<uint8> middle(size_t(W / 2) * H);
  PixelMap source(cells.data(), 0, W, W, H, 1);
  PixelMap destination(middle.data(), 0, W * 4, W, H, 4);
  LifeRenderer renderer(new RenderRow_1_4M, nullptr);
  renderer.Render(&source, &destination);
  for (int32 i = 0; i < H; i++)
    for (int32 x = 0; x < W; x++) {
      const bool alive = render_model::cell_at(cells.data(), int64(i) * W - i / 2 + x);
      ASSERT_EQ(render_model::nibble_at(&middle[size_t(i) * W / 2], x), alive ? 15 : 0)
          << "pixel (" << x << ", " << i << ")";
    }
  // Row 3 starts with the last cell of row 2.
  EXPECT_EQ(render_model::nibble_at(&middle[3 * W / 2], 0),
            render_model::cell_at(cells.data(), 3 * W - 1) ? 15 : 0);
}

TEST(LifeRendererTest, NothingIsRenderedWithoutAFunctionOrWithOtherPixelSizes) {
  std::vector<uint32> cells(16, 0xFFFFFFFF);
  std::vector<uint32> middle(64, 0x12345678);
  PixelMap source(cells.data(), 0, 64, 64, 8, 1);
  PixelMap destination(middle.data(), 0, 256, 64, 8, 4);
  {
    LifeRenderer empty;
    EXPECT_EQ(empty.ScaleX(), 1);
    empty.Render(&source, &destination);
  }
  {
    // A null even function holds nothing, even when an odd one is given.
    int deaths = 0;
    std::vector<Call> calls;
    LifeRenderer renderer(nullptr, new Recorder(&calls, 2, 1, 1, &deaths));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(renderer.ScaleX(), 0);
    EXPECT_EQ(renderer.ScaleY(), 0);
    EXPECT_EQ(renderer.EvenFunction(), nullptr);
    renderer.Render(&source, &destination);
    EXPECT_TRUE(calls.empty());
  }
  for (auto [sx, sy] : std::vector<std::pair<int32, int32>>{{0, 1}, {1, 0}, {-2, 1}}) {
    // A function without a scale would divide by it.
    std::vector<Call> calls;
    LifeRenderer renderer(new Recorder(&calls, 1, sx, sy), nullptr);
    renderer.Render(&source, &destination);
    EXPECT_TRUE(calls.empty());
  }
  {
    std::vector<Call> calls;
    LifeRenderer renderer(new Recorder(&calls, 1), nullptr);
    PixelMap wideSource = source;
    wideSource.pixelSize = 8;
    PixelMap wideDestination = destination;
    wideDestination.pixelSize = 8;
    renderer.Render(&wideSource, &destination);
    renderer.Render(&source, &wideDestination);
    PixelMap none;
    renderer.Render(&none, &destination);
    EXPECT_TRUE(calls.empty());
  }
  for (uint32 w : middle)
    ASSERT_EQ(w, 0x12345678u);
}

TEST(LifeRendererTest, RowsShorterThanTheWidthAreNotRunPast) {
  // Both maps claim more pixels than their rows hold; 64 cells per row are
  // all there is, and the buffers end with the last row.
  std::vector<uint32> cells(2 * 4, 0xFFFFFFFF);
  std::vector<uint32> middle(8 * 4, 0);
  PixelMap source(cells.data(), 0, 64, 4096, 4, 1);
  PixelMap destination(middle.data(), 0, 256, 4096, 4, 4);
  LifeRenderer renderer(new RenderRow_1_4M, nullptr);
  renderer.Render(&source, &destination);
  for (uint32 w : middle)
    EXPECT_EQ(w, 0xFFFFFFFFu);
}

TEST(LifeRendererTest, EachFunctionIsDeletedOnce) {
  int deaths = 0;
  std::vector<Call> calls;
  {
    LifeRenderer renderer(new Recorder(&calls, 1, 1, 1, &deaths), nullptr);
    EXPECT_EQ(renderer.EvenFunction(), renderer.OddFunction());
    // Replacing a pair deletes the old one.
    renderer.SetFunctions(new Recorder(&calls, 2, 1, 1, &deaths),
                          new Recorder(&calls, 3, 1, 1, &deaths));
    EXPECT_EQ(deaths, 1);
    // Handing back what is held keeps it alive.
    RenderRowFunction* even = renderer.EvenFunction();
    renderer.SetFunctions(even, renderer.OddFunction());
    EXPECT_EQ(deaths, 1);
    renderer.SetFunctions(even, nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(renderer.OddFunction(), even);
  }
  EXPECT_EQ(deaths, 3);
}

}  // namespace
