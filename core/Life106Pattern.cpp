/*
 * Reads a list of live cell coordinates in any order and turns it into runs placed relative to the
 * cells' bounding box. The parser first gathers the cells and widens the box line by line; only
 * when the whole text is accepted are the cells sorted, freed of duplicates and added. A file
 * without cells succeeds and sets no size.
 */
#include "core/Life106Pattern.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char kMagic[] = "#Life 1.06";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool Life106Pattern::Recognizes(const char* text, int64 length) {
  const int64 n = static_cast<int64>(strlen(kMagic));
  return text != nullptr && length >= n && memcmp(text, kMagic, static_cast<size_t>(n)) == 0;
}

bool Life106Pattern::Read(const char* text, int64 length) {
  Clear();
  if (text == nullptr || length < 0) length = 0;
  if (!Recognizes(text, length))
    return Fail(text, 0, "the file does not begin with \"#Life 1.06\"");

  std::vector<std::pair<int32, int32>> cells;  // (row, column)
  int64 left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
  int64 p = static_cast<int64>(strlen(kMagic));
  while (p < length && text[p] != '\n')
    p++;
  while (p < length) {
    // Here p stands on a line end: the header skip, blank lines, comments and cell lines all stop
    // at one or at the end of the text.
    p++;  // past the line end
    while (p < length && IsBlank(text[p]))
      p++;
    if (p >= length || text[p] == '\n') continue;
    if (text[p] == '#') {  // a comment
      while (p < length && text[p] != '\n')
        p++;
      continue;
    }
    const int64 lineStart = p;
    int64 value[2];
    for (int k = 0; k < 2; k++) {
      const int64 start = p;
      const bool negative = p < length && text[p] == '-';
      if (p < length && (text[p] == '-' || text[p] == '+')) p++;
      int64 v = 0;
      const int64 digits = p;
      while (p < length && text[p] >= '0' && text[p] <= '9') {
        // Digits stop being added once v passes INT32_MAX, so a long number cannot overflow int64
        // and is still refused below.
        if (v <= INT32_MAX) v = v * 10 + (text[p] - '0');
        p++;
      }
      if (p == digits)
        return Fail(text, start, "each line holds a live cell's column and row: \"x y\"");
      if (v > INT32_MAX) return Fail(text, start, "the cell lies too far from the origin");
      value[k] = negative ? -v : v;
      const int64 blanks = p;
      while (p < length && IsBlank(text[p]))
        p++;
      // The two numbers need a blank between them, so "3-4" is refused although the sign would
      // separate them.
      if (k == 0 && p == blanks)
        return Fail(text, p, "each line holds a live cell's column and row: \"x y\"");
    }
    if (p < length && text[p] != '\n')
      return Fail(text, p, "a line holds nothing after the cell's column and row");
    left = std::min(left, value[0]);
    right = std::max(right, value[0]);
    top = std::min(top, value[1]);
    bottom = std::max(bottom, value[1]);
    // Both edges are inclusive, so a difference of kMaxSide already means kMaxSide + 1 cells.
    if (right - left >= kMaxSide || bottom - top >= kMaxSide)
      return Fail(text, lineStart,
                  BString("the cells spread over more than ") << kMaxSide << " cells a side");
    cells.emplace_back(static_cast<int32>(value[1]), static_cast<int32>(value[0]));
  }
  // Pairs compare by row and then column, which puts repeated cells side by side for unique.
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  if (!cells.empty())
    SetSize(static_cast<int32>(right - left + 1), static_cast<int32>(bottom - top + 1));
  // Cells "-1 2" and "1 3" give left -1 and top 2, so they land at row 0, column 0 and row 1,
  // column 2 of a 3 x 2 pattern.
  for (const auto& [row, column] : cells)
    AddRun(static_cast<int32>(row - top), static_cast<int32>(column - left), 1);
  return Succeed();
}
