// Arbitrary bytes through the RLE reader: it ends, a refused file leaves
// the pattern empty and the field untouched, and an accepted one is placed
// into a small field with every live cell either set or counted as lost.
#include "core/RlePattern.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int32 kWidth = 64;
const int32 kHeight = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  RlePattern pattern;
  const bool read = pattern.Read(reinterpret_cast<const char*>(data), static_cast<int64>(size));
  std::vector<uint32> field((kHeight + 2) * kWidth / 32, 0x5A5A5A5A);
  const std::vector<uint32> before = field;
  const int64 lost = pattern.PlaceInto(kWidth, kHeight, field.data());
  if (!read) {
    if (pattern.Error().Length() == 0 || pattern.ErrorPosition() < 0 ||
        pattern.ErrorPosition() > static_cast<int64>(size) || !pattern.Runs().empty() ||
        lost != -1 || field != before)
      abort();
    return 0;
  }
  if (pattern.Width() > RlePattern::kMaxSide || pattern.Height() > RlePattern::kMaxSide) abort();
  for (const RleRun& run : pattern.Runs())
    if (run.row < 0 || run.row >= pattern.Height() || run.column < 0 || run.length < 1 ||
        run.column + static_cast<int64>(run.length) > pattern.Width())
      abort();
  int64 live = 0;
  for (int32 i = kWidth / 32; i < (kHeight + 1) * kWidth / 32; i++)
    live += __builtin_popcount(field[i]);
  if (lost < 0 || live + lost != pattern.LiveCells()) abort();

  // What is written of the field reads back as the field.
  RlePattern back;
  if (!back.Read(RlePattern::Write(kWidth, kHeight, field.data(), pattern.Rule()))) abort();
  std::vector<uint32> again(field.size());
  if (back.PlaceInto(kWidth, kHeight, again.data()) != 0 || again != field) abort();
  return 0;
}
