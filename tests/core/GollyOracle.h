// bgolly (Debian's golly package) as a black box for the tests: found on
// the PATH, run on files of a private folder, its output read back.
#pragma once

#include "core/CellPattern.h"
#include "core/Combrix.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golly {

inline std::string FindBgolly() {
  const char* path = getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/bgolly";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// A test that skips itself where bgolly is missing, with a folder of its own.
class OracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fBgolly = FindBgolly();
    if (fBgolly.empty())
      GTEST_SKIP() << "bgolly is not installed (tools/setup-deps.sh installs golly)";
    char dir[] = "/tmp/combrix-oracle-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fDir = dir;
  }

  void TearDown() override {
    if (fDir.empty()) return;
    for (const std::string& name : fWritten)
      std::remove((fDir + "/" + name).c_str());
    rmdir(fDir.c_str());
  }

  // Writes `content` as `in`, runs bgolly `generations` steps and returns
  // what it wrote as `out` (its format chosen by the name's extension).
  // Only the hashing algorithm reads and writes macrocells.
  std::string Run(const std::string& in, const std::string& content, int generations,
                  const std::string& out) {
    const bool macrocell = (in + out).find(".mc") != std::string::npos;
    fWritten.push_back(in);
    fWritten.push_back(out);
    fWritten.push_back("log");
    std::ofstream(fDir + "/" + in, std::ios::binary) << content;
    std::remove((fDir + "/" + out).c_str());
    const std::string command = fBgolly + (macrocell ? " -a HashLife" : "") + " -q -q -m " +
                                std::to_string(generations) + " -o " + fDir + "/" + out + " " +
                                fDir + "/" + in + " > " + fDir + "/log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream result(fDir + "/" + out, std::ios::binary);
    std::stringstream text;
    text << result.rdbuf();
    if (status != 0 || text.str().empty()) {
      std::stringstream log;
      log << std::ifstream(fDir + "/log").rdbuf();
      ADD_FAILURE() << command << " wrote nothing, exit status " << status << ":\n" << log.str();
    }
    return text.str();
  }

  std::string fBgolly;
  std::string fDir;
  std::vector<std::string> fWritten;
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
