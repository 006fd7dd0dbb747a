// Export and import of a whole random field as RLE, and the slash form of
// every rule word the diagram can show written and read back.
#include "core/CommunityRuleFormats.h"
#include "core/RlePattern.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<uint32> RandomField(int32 size) {
  std::vector<uint32> words(static_cast<size_t>((size + 2) * size / 32));
  std::mt19937 random(42);
  for (uint32& word : words)
    word = static_cast<uint32>(random());
  return words;
}

void BM_ExportRle(benchmark::State& state) {
  const int32 size = static_cast<int32>(state.range(0));
  const std::vector<uint32> field = RandomField(size);
  for (auto _ : state) {
    BString file = RlePattern::Write(size, size, field.data(), 0x001C1920);
    benchmark::DoNotOptimize(file.String());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_ExportRle)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ImportRle(benchmark::State& state) {
  const int32 size = static_cast<int32>(state.range(0));
  const std::vector<uint32> field = RandomField(size);
  const BString file = RlePattern::Write(size, size, field.data(), 0x001C1920);
  std::vector<uint32> target(field.size());
  for (auto _ : state) {
    RlePattern pattern;
    if (!pattern.Read(file) || pattern.PlaceInto(size, size, target.data()) != 0)
      state.SkipWithError("the file did not read back");
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_ImportRle)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// All 2^26 words: the 13 birth bits go to bits 16-28.
void BM_SlashRoundTripOfEveryRule(benchmark::State& state) {
  for (auto _ : state) {
    for (uint32 n = 0; n < (1u << 26); n++) {
      const uint32 rule = (n & 0x1FFF) | ((n >> 13) << 16);
      const RuleParseResult back = ParseRuleText(RuleToSlashText(rule));
      if (!back.ok || back.rule != rule) {
        state.SkipWithError("a rule word did not read back");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t{1} << 26));
}
BENCHMARK(BM_SlashRoundTripOfEveryRule)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
