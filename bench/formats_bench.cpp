// Export and import of a whole random field as RLE, its import in each of
// the other formats, and the slash form of every rule word the diagram can
// show written and read back.
#include "core/CommunityRuleFormats.h"
#include "core/PatternReader.h"
#include "core/RlePattern.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Makes size + 2 rows of size / 32 words, so 512 gives 514 * 16 = 8224 words; size should be a
// multiple of 32. The fixed seed gives the same field on every run, which keeps timings
// comparable.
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
  // Items are cells, so the reported rate is cells per second and the two sizes can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_ExportRle)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ImportRle(benchmark::State& state) {
  const int32 size = static_cast<int32>(state.range(0));
  const std::vector<uint32> field = RandomField(size);
  const BString file = RlePattern::Write(size, size, field.data(), 0x001C1920);
  std::vector<uint32> target(field.size());
  for (auto _ : state) {
    // A new pattern each time makes every iteration pay for the parsing as well as the placing.
    // The file itself is written once, off the clock.
    RlePattern pattern;
    if (!pattern.Read(file) || pattern.PlaceInto(size, size, target.data()) != 0)
      state.SkipWithError("the file did not read back");
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_ImportRle)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// The random field of `size` cells a side in the format `format`, as
// written by a plain writer of each (a macrocell without shared nodes).
std::string FieldIn(int format, int32 size) {
  // The field goes through RLE and back to get its live cells as runs, so no bit order of the
  // words has to be known here.
  const std::vector<uint32> field = RandomField(size);
  RlePattern pattern;
  pattern.Read(RlePattern::Write(size, size, field.data(), 0x001C1920));
  std::vector<std::string> rows(static_cast<size_t>(size), std::string(size, '.'));
  for (const RleRun& run : pattern.Runs())
    rows[run.row].replace(run.column, run.length, std::string(run.length, 'O'));
  std::string text;
  if (format == PatternReader::kLife106) {
    text = "#Life 1.06\n";
    for (int32 r = 0; r < size; r++)
      for (int32 c = 0; c < size; c++)
        if (rows[r][c] == 'O') text += std::to_string(c) + " " + std::to_string(r) + "\n";
  } else if (format == PatternReader::kPlaintext) {
    text = "!Name: random\n";
    for (const std::string& row : rows)
      text += row + "\n";
  } else if (format == PatternReader::kMacrocell) {
    text = "[M2]\n";
    std::vector<int64> level;  // node numbers of the current level, row by row
    int64 nodes = 0;
    // The leaves are blocks of 8 x 8 cells, numbered from 1 in the order written, since a
    // macrocell node names its children by number and 0 means an empty one.
    for (int32 y = 0; y < size; y += 8)
      for (int32 x = 0; x < size; x += 8) {
        for (int32 r = 0; r < 8; r++) {
          std::string cells = rows[y + r].substr(x, 8);
          for (char& c : cells)
            c = c == 'O' ? '*' : '.';
          text += cells + "$";
        }
        text += "\n";
        level.push_back(++nodes);
      }
    // A node of level k is 2^k cells wide. For 512 cells, side starts at 64 leaves with k = 4 and
    // the last pass, side 2, writes the root with k = 9. Halving works out only when size is a
    // power of two.
    for (int32 side = size / 8, k = 4; side > 1; side /= 2, k++) {
      std::vector<int64> up;
      for (int32 y = 0; y < side; y += 2)
        for (int32 x = 0; x < side; x += 2) {
          text += std::to_string(k);
          // Children go northwest, northeast, southwest, southeast. With side 64, x = 2 and y = 0
          // the indices are 2, 3, 66 and 67, which on the first pass are nodes 3, 4, 67 and 68.
          for (const int32 i :
               {y * side + x, y * side + x + 1, (y + 1) * side + x, (y + 1) * side + x + 1})
            text += " " + std::to_string(level[i]);
          text += "\n";
          up.push_back(++nodes);
        }
      level = up;
    }
  } else {
    text = RlePattern::Write(size, size, field.data(), 0x001C1920).String();
  }
  return text;
}

// Adding 16 to the window bits asks zlib for a gzip wrapper, which is longer than the zlib one
// compressBound allows for, hence the 32 spare bytes. With room for everything, one deflate call
// finishes the stream.
std::string Gzip(const std::string& text) {
  uLongf length = compressBound(text.size()) + 32;
  std::string out(length, '\0');
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Arguments: the format, and 1 for gzip-compressed.
void BM_ImportFormat(benchmark::State& state) {
  const int32 size = 512;
  const int format = static_cast<int>(state.range(0));
  std::string file = FieldIn(format, size);
  if (state.range(1) != 0) file = Gzip(file);
  std::vector<uint32> target(static_cast<size_t>((size + 2) * size / 32));
  for (auto _ : state) {
    PatternReader pattern;
    // The format is checked too, so a file read as another format counts as a failure. Any
    // decompression happens inside Read and is timed.
    if (!pattern.Read(file.data(), static_cast<int64>(file.size())) ||
        pattern.GetFormat() != format || pattern.PlaceInto(size, size, target.data()) != 0)
      state.SkipWithError("the file did not read");
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  // Bytes are those of the file as read, so compressed ones in the gzip runs.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ImportFormat)
    ->ArgNames({"format", "gzip"})
    ->ArgsProduct({{PatternReader::kRle, PatternReader::kMacrocell, PatternReader::kLife106,
                    PatternReader::kPlaintext},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

// All 2^26 words: the 13 birth bits go to bits 16-28.
void BM_SlashRoundTripOfEveryRule(benchmark::State& state) {
  for (auto _ : state) {
    for (uint32 n = 0; n < (1u << 26); n++) {
      // The low 13 bits stay in place and the upper 13 move up by three: n = 0x2000 gives 0x10000,
      // and the last n, 0x3FFFFFF, gives 0x1FFF1FFF.
      const uint32 rule = (n & 0x1FFF) | ((n >> 13) << 16);
      const RuleParseResult back = ParseRuleText(RuleToSlashText(rule));
      if (!back.ok || back.rule != rule) {
        state.SkipWithError("a rule word did not read back");
        // A break would leave only the inner loop.
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t{1} << 26));
}
// One pass already covers 67108864 words.
BENCHMARK(BM_SlashRoundTripOfEveryRule)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
