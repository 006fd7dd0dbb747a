// Writing an animation: 100 frames of a 512 x 512 field's picture, as the
// display shows it in 16 colours, encoded as an animated GIF.
#include "translation/GifEncoder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

void BM_GifOf100Frames(benchmark::State& state) {
  const int32 width = 508;
  const int32 height = 512;
  std::mt19937 random(5);
  std::vector<std::vector<uint32>> frames(100, std::vector<uint32>(width * height));
  for (auto& frame : frames)
    for (uint32& p : frame)
      p = 0xFF000000u | ((random() % 16) * 0x0F0F0Fu);
  size_t bytes = 0;
  for (auto _ : state) {
    GifEncoder encoder(width, height);
    for (const auto& frame : frames)
      encoder.AddFrame(frame.data(), 4);
    std::string gif;
    if (!encoder.Encode(&gif)) state.SkipWithError("the animation was not written");
    bytes = gif.size();
  }
  state.counters["gif_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_GifOf100Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
