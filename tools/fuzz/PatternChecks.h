// What every pattern reader must keep to, for the fuzz targets: a refused
// file leaves the pattern empty, says where with a position inside the text,
// and leaves the field untouched; an accepted one keeps its runs inside its
// box, in order, and is placed into a small field with every live cell
// either set or counted as lost, and what is written of that field reads
// back as the field.
#pragma once

#include "core/CellPattern.h"
#include "core/RlePattern.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline void CheckPattern(const CellPattern& pattern, bool read, int64 textLength) {
  const int32 kWidth = 64;
  const int32 kHeight = 32;
  std::vector<uint32> field((kHeight + 2) * kWidth / 32, 0x5A5A5A5A);
  const std::vector<uint32> before = field;
  const int64 lost = pattern.PlaceInto(kWidth, kHeight, field.data());
  if (!read) {
    if (pattern.Error().Length() == 0 || pattern.ErrorPosition() < 0 ||
        pattern.ErrorPosition() > textLength || pattern.ErrorLine() < 1 ||
        pattern.ErrorColumn() < 1 || !pattern.Runs().empty() || lost != -1 || field != before)
      abort();
    return;
  }
  if (pattern.Width() < 0 || pattern.Height() < 0 || pattern.Width() > CellPattern::kMaxSide ||
      pattern.Height() > CellPattern::kMaxSide || pattern.ErrorPosition() != -1)
    abort();
  const RleRun* previous = nullptr;
  for (const RleRun& run : pattern.Runs()) {
    if (run.row < 0 || run.row >= pattern.Height() || run.column < 0 || run.length < 1 ||
        run.column + static_cast<int64>(run.length) > pattern.Width())
      abort();
    if (previous != nullptr &&
        (run.row < previous->row ||
         (run.row == previous->row && run.column <= previous->column + previous->length)))
      abort();
    previous = &run;
  }
  int64 live = 0;
  for (int32 i = kWidth / 32; i < (kHeight + 1) * kWidth / 32; i++)
    live += __builtin_popcount(field[i]);
  if (lost < 0 || live + lost != pattern.LiveCells()) abort();

  RlePattern back;
  if (!back.Read(RlePattern::Write(kWidth, kHeight, field.data(), pattern.Rule()))) abort();
  std::vector<uint32> again(field.size());
  if (back.PlaceInto(kWidth, kHeight, again.data()) != 0 || again != field) abort();
}

// One input through `Reader`: any of the readers, with Read(text, length).
template <typename Reader>
int ReadAndCheck(const uint8_t* data, size_t size, int64 maxPosition = -1) {
  if (size > 1 << 20) return 0;
  Reader pattern;
  const bool read = pattern.Read(reinterpret_cast<const char*>(data), static_cast<int64>(size));
  CheckPattern(pattern, read, maxPosition >= 0 ? maxPosition : static_cast<int64>(size));
  return 0;
}

}  // namespace fuzz
