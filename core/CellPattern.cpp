/*
 * Holds a pattern as runs of live cells and writes it into a cell buffer. The protected methods
 * let a reader record size, runs and rule and close with Succeed or Fail; the placing methods
 * return -1 unless fValid is set. Placing mirrors the runs left to right, counts the live cells
 * that find no room, and refreshes the ghost rows after the last run. A field takes the pattern's
 * rule only once the cells are in.
 */
#include "core/CellPattern.h"

#include "core/CellRows.h"
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CellPattern::CellPattern()
    : fValid(false),
      fWidth(0),
      fHeight(0),
      fHasRule(false),
      fRule(0),
      fErrorPosition(-1),
      fErrorLine(0),
      fErrorColumn(0) {}

int64 CellPattern::LiveCells() const {
  int64 cells = 0;
  for (const RleRun& run : fRuns)
    cells += run.length;
  return cells;
}

// AddRun appends and fValid stays set from an earlier read, so a new read has to start from here.
void CellPattern::Clear() {
  fValid = false;
  fWidth = fHeight = 0;
  fHasRule = false;
  fRule = 0;
  fRuns.clear();
  fRuns.shrink_to_fit();
  fError = "";
  fErrorPosition = -1;
  fErrorLine = fErrorColumn = 0;
}

bool CellPattern::Fail(const char* text, int64 position, const BString& error) {
  Clear();
  int64 line = 1;
  int64 lineStart = 0;
  for (int64 i = 0; i < position; i++)
    if (text[i] == '\n') {
      line++;
      lineStart = i + 1;
    }
  fErrorLine = static_cast<int32>(line);
  fErrorColumn = static_cast<int32>(position - lineStart + 1);
  fError = BString("line ") << line << ", column " << fErrorColumn << ": " << error;
  fErrorPosition = position;
  return false;
}

bool CellPattern::Succeed() {
  fValid = true;
  return true;
}

void CellPattern::SetSize(int32 width, int32 height) {
  fWidth = width;
  fHeight = height;
}

// Row 0, column 3, length 2 followed by row 0, column 5, length 4 becomes one run of length 6.
void CellPattern::AddRun(int32 row, int32 column, int32 length) {
  if (!fRuns.empty() && fRuns.back().row == row &&
      fRuns.back().column + fRuns.back().length == column)
    fRuns.back().length += length;
  else
    fRuns.push_back({row, column, length});
}

bool CellPattern::ReadRule(const char* text, int64 from, int64 to) {
  while (from < to && IsSpace(text[from]))
    from++;
  while (to > from && IsSpace(text[to - 1]))
    to--;
  const void* colon = memchr(text + from, ':', static_cast<size_t>(to - from));
  const int64 ruleStop = colon ? static_cast<const char*>(colon) - text : to;
  // The limit also keeps the length within the int32 cast below.
  if (ruleStop - from > 1024)
    return Fail(text, from, "the rule is too long to be a hexagonal rule");
  const RuleParseResult rule = ParseRuleText(text + from, static_cast<int32>(ruleStop - from));
  if (!rule.ok) return Fail(text, from + rule.position, BString("rule: ") << rule.error);
  fHasRule = true;
  fRule = rule.rule;
  if (colon == nullptr) return true;

  // The grid: a letter for its kind (T torus, P plane, K Klein bottle, C
  // cross-surface, S sphere) and its sizes; any bounded or unbounded grid
  // is accepted, since the pattern is placed into our own.
  int64 g = ruleStop + 1;
  const char kind = g < to ? Lower(text[g]) : '\0';
  if (kind != 't' && kind != 'p' && kind != 'k' && kind != 'c' && kind != 's')
    return Fail(text, g, "the grid after ':' begins with T, P, K, C or S");
  // strchr also finds the terminating zero of its set, so a zero byte in the text has to be
  // refused separately.
  for (g++; g < to; g++)
    if (strchr("0123456789,+-*", text[g]) == nullptr || text[g] == '\0')
      return Fail(text, g, "the grid after ':' holds only sizes and shifts");
  return true;
}

int64 CellPattern::PlaceInto(int32 width, int32 height, uint32* buffer) const {
  if (!fValid || buffer == nullptr || width <= 0 || width % 32 != 0 || height <= 0) return -1;
  const int32 wordsPerRow = width / 32;
  memset(buffer, 0, static_cast<size_t>(height + 2) * static_cast<size_t>(wordsPerRow) * 4);
  // Negative when the pattern is wider than the buffer, which then cuts it on both sides. For 3
  // columns in a width of 64 `left` is 30, and the file's column 0 lands in column 33.
  const int64 left = (static_cast<int64>(width) - fWidth) / 2;
  const int64 top = (static_cast<int64>(height) - fHeight) / 2;
  int64 lost = 0;
  for (const RleRun& run : fRuns) {
    const int64 y = run.row + top;
    int64 from = run.column + left;
    int64 to = from + run.length;
    if (y < 0 || y >= height) {
      lost += run.length;
      continue;
    }
    if (from < 0) from = 0;
    if (to > width) to = width;
    if (from >= to) {
      lost += run.length;
      continue;
    }
    lost += run.length - (to - from);
    // Mirrored back: their column X is our column width - 1 - X.
    cell_rows::SetRange(cell_rows::Row(buffer, width, static_cast<int32>(y)),
                        static_cast<int32>(width - to), static_cast<int32>(width - from), true);
  }
  cell_rows::RefreshGhostRows(buffer, width, height);
  return lost;
}

int64 CellPattern::PlaceInto(Combrix* field) const {
  if (field == nullptr || !field->InitCheck()) return -1;
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  const int64 lost = PlaceInto(width, height, field->GetBuffer());
  if (lost >= 0 && fHasRule) field->SetRule(fRule);
  return lost;
}

int64 CellPattern::PlaceAt(Combrix* field, int32 row, int32 column) const {
  if (!fValid || field == nullptr || !field->InitCheck()) return -1;
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  uint32* buffer = field->GetBuffer();
  // Along the helix nothing falls off an edge; only what is wider or taller
  // than the field itself cannot be placed.
  const int32 columns = std::min(fWidth, width);
  const int32 rows = std::min(fHeight, height);
  // The box is emptied first, since the runs hold only live cells and would leave old ones
  // standing between them.
  for (int32 y = 0; y < rows; y++)
    cell_rows::SetRun(buffer, width, height, static_cast<int64>(row) + y, column, columns, false);
  int64 lost = 0;
  for (const RleRun& run : fRuns) {
    // Mirrored back: their column X is our column + width - 1 - X.
    const int64 right = static_cast<int64>(fWidth) - run.column;
    // Mirrored columns, with `right` as the run's end. When a 40-wide pattern meets a 32-wide
    // field, the first 8 are cut: a run at column 30 of length 5 has right 10 and from 8, so 2
    // cells are set, starting at `column`, and 3 are lost.
    const int64 from = std::max<int64>(right - run.length, fWidth - columns);
    if (run.row >= rows || from >= right) {
      lost += run.length;
      continue;
    }
    lost += run.length - (right - from);
    cell_rows::SetRun(buffer, width, height, static_cast<int64>(row) + run.row,
                      static_cast<int64>(column) + from - (fWidth - columns), right - from, true);
  }
  cell_rows::RefreshGhostRows(buffer, width, height);
  if (fHasRule) field->SetRule(fRule);
  return lost;
}
