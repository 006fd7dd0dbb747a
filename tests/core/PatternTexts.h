// Patterns for the reader tests: sets of live cells, the files of each
// format written from them, and gzip.
#pragma once

#include "core/CellPattern.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <string>
#include <utility>

namespace patterns {

using Cells = std::set<std::pair<int32, int32>>;  // (row, column)

// A read pattern's cells, moved so that the first live row and column are
// 0. Its runs must come in order, none touching the one before.
inline Cells CellsOf(const CellPattern& pattern) {
  Cells cells;
  int32 top = INT32_MAX, left = INT32_MAX;
  const RleRun* previous = nullptr;
  for (const RleRun& run : pattern.Runs()) {
    top = std::min(top, run.row);
    left = std::min(left, run.column);
    if (previous != nullptr) {
      EXPECT_TRUE(run.row > previous->row ||
                  (run.row == previous->row && run.column > previous->column + previous->length))
          << "a run at row " << run.row << ", column " << run.column;
    }
    previous = &run;
  }
  for (const RleRun& run : pattern.Runs())
    for (int32 k = 0; k < run.length; k++)
      cells.emplace(run.row - top, run.column + k - left);
  return cells;
}

inline Cells Random(int32 width, int32 height, uint32 seed) {
  std::mt19937 random(seed);
  Cells cells;
  for (int32 r = 0; r < height; r++)
    for (int32 c = 0; c < width; c++)
      if (random() % 3 == 0) cells.emplace(r, c);
  return cells;
}

inline std::string Life106(const Cells& cells, int32 x0 = -7, int32 y0 = 3) {
  std::string text = "#Life 1.06\n";
  for (const auto& [row, column] : cells)
    text += std::to_string(column + x0) + " " + std::to_string(row + y0) + "\n";
  return text;
}

inline std::string Plaintext(const Cells& cells) {
  std::string text = "!Name: random\n!\n";
  int32 row = 0;
  std::string line;
  for (const auto& [r, c] : cells) {
    while (row < r) {
      text += line + "\n";
      line.clear();
      row++;
    }
    line.resize(static_cast<size_t>(c), '.');
    line += 'O';
  }
  return text + line + "\n";
}

// RLE as other programs may write it; each flag loosens the text.
enum RleStyle {
  kNoHeader = 1,      // no "x = ..., y = ..." line
  kDotsAndA = 2,      // '.' and 'A' for b and o
  kBrokenCounts = 4,  // a line break inside every count of two digits or more
  kNoBang = 8,        // no closing '!'
  kCrlf = 16,         // lines end in CR LF
};

inline std::string Rle(const Cells& cells, int style) {
  const std::string eol = (style & kCrlf) ? "\r\n" : "\n";
  int32 width = 0, height = 0;
  for (const auto& [r, c] : cells) {
    width = std::max(width, c + 1);
    height = std::max(height, r + 1);
  }
  std::string text = "#C random cells" + eol;
  if (!(style & kNoHeader))
    text += "x = " + std::to_string(width) + ", y = " + std::to_string(height) + eol;
  std::string line;
  const auto token = [&](int32 count, char tag) {
    std::string digits = count > 1 ? std::to_string(count) : "";
    if ((style & kBrokenCounts) && digits.size() > 1) digits.insert(1, eol);
    line += digits + tag;
    if (line.size() > 60) {
      text += line + eol;
      line.clear();
    }
  };
  const char dead = (style & kDotsAndA) ? '.' : 'b';
  const char live = (style & kDotsAndA) ? 'A' : 'o';
  int32 row = 0, column = 0;
  for (auto it = cells.begin(); it != cells.end();) {
    const auto [r, c] = *it;
    if (r > row) token(r - row, '$'), row = r, column = 0;
    if (c > column) token(c - column, dead);
    int32 length = 0;
    while (it != cells.end() && it->first == r && it->second == c + length)
      ++it, ++length;
    token(length, live);
    column = c + length;
  }
  if (!(style & kNoBang)) line += '!';
  return text + line + eol;
}

inline std::string Gzip(const std::string& text, int level = 6) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace patterns
