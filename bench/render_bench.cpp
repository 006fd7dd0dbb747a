// Frames per second of the render pipeline: a 512 x 512 field into a
// 512 x 512 8-bit picture, for every dot size and colouring method, and of
// each stage alone. Items are frames.
#include "render/BufferedRenderer.h"
#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"
#include "render/RenderRow_1_4G.h"
#include "render/RenderRow_1_4GR.h"
#include "render/RenderRow_1_4M.h"
#include "render/RenderRow_1_4R.h"

#include "core/Combrix.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32 SIZE = 512;

// A random field in the cell-buffer layout, ghost rows included.
struct Field {
  std::vector<uint32> words;
  PixelMap map;
  explicit Field(uint32 seed) : words(size_t(SIZE / 32) * (SIZE + 2)) {
    std::mt19937 random(seed);
    for (auto& w : words)
      w = random();
    map = PixelMap(words.data(), 0, SIZE, SIZE, SIZE, 1);
  }
};

struct Picture {
  std::vector<uint8> pixels;
  PixelMap map;
  Picture() : pixels(size_t(SIZE) * SIZE) {
    map = PixelMap(pixels.data(), 0, SIZE * 8, SIZE, SIZE, 8);
  }
};

void frames(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Two fields in turn, so that the colour states keep changing.
void BM_Pipeline(benchmark::State& state) {
  const int size = int(state.range(0));
  const int method = int(state.range(1));
  static const char* const names[] = {"Gradation", "Generation", "Rotation", "Monochrome"};
  state.SetLabel(names[method]);
  Field a(1), b(2);
  Picture picture;
  BufferedRenderer renderer(new LifeRenderer(make_row_function(method), nullptr), make_dots(size),
                            4);
  bool flip = false;
  for (auto _ : state) {
    renderer.Render(flip ? &a.map : &b.map, &picture.map);
    flip = !flip;
    benchmark::ClobberMemory();
  }
  frames(state);
}
BENCHMARK(BM_Pipeline)->ArgsProduct({{1, 2, 4, 8}, {0, 1, 2, 3}})->ArgNames({"dot", "method"});

// The first stage alone: the field into a 512 x 512 middle buffer.
void BM_ColourStates(benchmark::State& state) {
  Field a(1), b(2);
  std::vector<uint32> middle(size_t(SIZE / 8) * SIZE);
  PixelMap buffer(middle.data(), 0, SIZE * 4, SIZE, SIZE, 4);
  LifeRenderer renderer(make_row_function(int(state.range(0))), nullptr);
  bool flip = false;
  for (auto _ : state) {
    renderer.Render(flip ? &a.map : &b.map, &buffer);
    flip = !flip;
    benchmark::ClobberMemory();
  }
  frames(state);
}
BENCHMARK(BM_ColourStates)->DenseRange(0, 3)->ArgName("method");

// The second stage alone: a full middle buffer into the picture.
void BM_Dots(benchmark::State& state) {
  const int size = int(state.range(0));
  // The middle buffer the pipeline would make for this dot size.
  const int32 width = SIZE / size;
  const int32 rowBits = (width * 4 + 31) / 32 * 32;
  std::vector<uint8> middle(size_t(rowBits / 8) * SIZE);
  std::mt19937 random(3);
  for (auto& m : middle)
    m = uint8(random());
  PixelMap buffer(middle.data(), 0, rowBits, width, SIZE, 4);
  Picture picture;
  HexRenderer* dots = make_dots(size);
  for (auto _ : state) {
    dots->Render(&buffer, &picture.map);
    benchmark::ClobberMemory();
  }
  delete dots;
  frames(state);
}
BENCHMARK(BM_Dots)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->ArgName("dot");

// What the simulation thread does per frame at period 1: one generation of
// the default rule, then rendering at dot size 1 with Gradation.
void BM_WholeFrame(benchmark::State& state) {
  Combrix field;
  field.SetSize(SIZE, SIZE);
  srandom(1);
  field.Randomize();
  Picture picture;
  BufferedRenderer renderer(new LifeRenderer(new RenderRow_1_4GR, nullptr), make_dots(1), 4);
  for (auto _ : state) {
    field.Generate();
    const PixelMap source = field.GetBufferInfo();
    renderer.Render(&source, &picture.map);
    benchmark::ClobberMemory();
  }
  frames(state);
}
BENCHMARK(BM_WholeFrame);

void BM_Generation(benchmark::State& state) {
  Combrix field;
  field.SetSize(SIZE, SIZE);
  srandom(1);
  field.Randomize();
  for (auto _ : state) {
    field.Generate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Generation);

}  // namespace

BENCHMARK_MAIN();
