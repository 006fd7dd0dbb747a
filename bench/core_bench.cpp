// One generation of the cell field: the word-parallel generator beside the
// per-cell model, in cells per second.
#include "core/HexGenerator.h"

#include "core/NaiveHexModel.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace {

const uint32 kDefaultRule = 0x001C1920;
const uint32 kChaoticRule = 0x001C07E0;
const uint32 kEveryBit = 0x1FFF1FFF;  // the most transitions to count

struct Buffers {
  int32 wordsPerRow;
  int32 words;
  std::vector<uint32> src, dst;

  explicit Buffers(int32 cells)
      : wordsPerRow(cells / 32),
        words((cells + 2) * (cells / 32)),
        src(static_cast<size_t>(words)),
        dst(static_cast<size_t>(words)) {
    std::mt19937 random(42);
    for (uint32& word : src)
      word = random();
  }
};

void Report(benchmark::State& state, int64 cellsPerGeneration) {
  const int64 cells = cellsPerGeneration * static_cast<int64>(state.iterations());
  state.SetItemsProcessed(cells);
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}

// The third argument says what is counted besides: 0 nothing; 1 which
// transitions were taken, as every generation notes while the rule window
// shows activity; 2 how many cells took each, as a count asked for makes
// (that one from the same field each time, as the count of a generation
// that has been made already).
void BM_Generate(benchmark::State& state) {
  const int32 size = static_cast<int32>(state.range(0));
  const uint32 rule = static_cast<uint32>(state.range(1));
  const int64 counting = state.range(2);
  Buffers b(size);
  HexGenerator generator(rule);
  uint64 counts[32];
  uint32 taken = 0;
  for (auto _ : state) {
    if (counting == 2) {
      generator.Count(b.src.data(), b.words, b.wordsPerRow, counts);
      benchmark::DoNotOptimize(counts);
      continue;
    }
    if (counting == 1)
      taken |= generator.GenerateNotingTaken(b.src.data(), b.dst.data(), b.words, b.wordsPerRow);
    else
      generator.Generate(b.src.data(), b.dst.data(), b.words, b.wordsPerRow);
    std::swap(b.src, b.dst);
    benchmark::DoNotOptimize(taken);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64>(size) * size);
}

void BM_NaiveModel(benchmark::State& state) {
  const int32 size = static_cast<int32>(state.range(0));
  const uint32 rule = static_cast<uint32>(state.range(1));
  Buffers b(size);
  for (auto _ : state) {
    naive::Generate(b.src.data(), b.dst.data(), b.words, b.wordsPerRow, rule);
    std::swap(b.src, b.dst);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64>(size) * size);
}

BENCHMARK(BM_Generate)
    ->ArgNames({"cells", "rule", "count"})
    ->ArgsProduct({{512, 2048, 8192}, {kDefaultRule, kChaoticRule, kEveryBit}, {0, 1, 2}});

BENCHMARK(BM_NaiveModel)
    ->ArgNames({"cells", "rule"})
    ->Args({512, kDefaultRule})
    ->Args({512, kChaoticRule});

}  // namespace

BENCHMARK_MAIN();
