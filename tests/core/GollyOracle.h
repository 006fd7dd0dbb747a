// bgolly (Debian's golly package) as a black box for the core tests: a
// fixture that runs it, and the comparison of its cells with the field's.
#pragma once

#include "Bgolly.h"
#include "core/CellPattern.h"
#include "core/Combrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace golly {

// A test that skips itself where bgolly is missing.
class OracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (bgolly::Find().empty())
      GTEST_SKIP() << "bgolly is not installed (tools/setup-deps.sh installs golly)";
  }

  // Runs bgolly `generations` steps on `content`, a file called `in`, and
  // returns what it wrote as `out` (its format chosen by the name's
  // extension, as the input's is).
  std::string Run(const std::string& in, const std::string& content, int generations,
                  const std::string& out) {
    std::string result;
    EXPECT_TRUE(bgolly::Run(content, generations, &result, in.substr(in.find('.')), out))
        << "bgolly wrote no " << out << " from " << in;
    return result;
  }
};

// The live cells of the field in their orientation (mirrored), cut to
// their bounding box, against a read pattern of the same box. bgolly writes
// only the box of the live cells, without its place; the torus looks the
// same from every place, so the box is compared where it stands here.
inline void ExpectSameCells(const Combrix& field, const CellPattern& pattern, bool inverted,
                            const std::string& what) {
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  const uint32* buffer = field.GetBuffer();
  const auto alive = [&](int32 row, int32 column) {
    const int32 x = width - 1 - column;
    const uint32 word = buffer[(row + 1) * (width / 32) + x / 32];
    return (((word >> (31 - x % 32)) & 1) != 0) != inverted;
  };
  int32 left = width, right = -1, top = height, bottom = -1;
  for (int32 r = 0; r < height; r++)
    for (int32 c = 0; c < width; c++)
      if (alive(r, c)) {
        left = std::min(left, c);
        right = std::max(right, c);
        top = std::min(top, r);
        bottom = std::max(bottom, r);
      }
  if (right < 0) {
    EXPECT_EQ(pattern.LiveCells(), 0) << what << ": no live cells here";
    return;
  }
  ASSERT_EQ(pattern.Width(), right - left + 1) << what;
  ASSERT_EQ(pattern.Height(), bottom - top + 1) << what;
  std::vector<char> theirs(static_cast<size_t>(pattern.Width()) * pattern.Height(), 0);
  for (const RleRun& run : pattern.Runs())
    for (int32 k = 0; k < run.length; k++)
      theirs[static_cast<size_t>(run.row) * pattern.Width() + run.column + k] = 1;
  int64 differing = 0;
  for (int32 r = top; r <= bottom; r++)
    for (int32 c = left; c <= right; c++)
      if (alive(r, c) != (theirs[static_cast<size_t>(r - top) * pattern.Width() + c - left] != 0))
        differing++;
  EXPECT_EQ(differing, 0) << what;
}

}  // namespace golly
