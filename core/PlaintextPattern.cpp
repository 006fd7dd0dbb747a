/*
 * Recognizes and reads plaintext patterns line by line, with trailing blanks and carriage returns
 * cut off first. Recognizes judges by the first line that is not blank, while Read goes through
 * the whole text and stops at the first wrong character or oversized row.
 */
#include "core/PlaintextPattern.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int64 LineEnd(const char* text, int64 from, int64 length) {
  const void* found = memchr(text + from, '\n', static_cast<size_t>(length - from));
  return found ? static_cast<const char*>(found) - text : length;
}

}  // namespace

// Blank lines before it aside: an RLE file may also begin with '!', but
// then it is empty, and an empty import would only clear the field.
bool PlaintextPattern::Recognizes(const char* text, int64 length) {
  if (text == nullptr || length <= 0) return false;
  for (int64 start = 0; start < length;) {
    const int64 next = LineEnd(text, start, length);
    int64 end = next;
    while (end > start && IsBlank(text[end - 1]))
      end--;
    if (end > start) {
      if (text[start] == '!') return true;
      // The whole line must fit, so a headerless RLE body such as "..A$" is refused here and left
      // to another reader.
      for (int64 i = start; i < end; i++)
        if (text[i] != '.' && text[i] != 'O') return false;
      return true;
    }
    start = next + 1;
  }
  return false;
}

bool PlaintextPattern::Read(const char* text, int64 length) {
  Clear();
  if (text == nullptr || length < 0) length = 0;
  int64 row = 0;
  int64 width = 0;
  int64 height = 0;
  for (int64 p = 0; p < length;) {
    const int64 next = LineEnd(text, p, length);
    int64 end = next;
    while (end > p && IsBlank(text[end - 1]))
      end--;
    // Comments are skipped without advancing row, so one between two rows leaves no gap.
    if (end > p && text[p] == '!') {
      p = next + 1;
      continue;
    }
    if (row >= kMaxSide)
      return Fail(text, p, BString("the pattern has more than ") << kMaxSide << " rows");
    if (end - p > kMaxSide)
      return Fail(text, p + kMaxSide,
                  BString("row ") << (row + 1) << " is longer than " << kMaxSide << " cells");
    for (int64 i = p; i < end; i++) {
      if (text[i] == '.') continue;
      if (text[i] != 'O')
        return Fail(text, i, BString("'") << text[i] << "' is neither '.' (dead) nor 'O' (alive)");
      AddRun(static_cast<int32>(row), static_cast<int32>(i - p), 1);
      // Live cells alone extend the size: "..O.." gives width 3, and dead rows at the end add no
      // height.
      if (i - p + 1 > width) width = i - p + 1;
      height = row + 1;
    }
    // A blank line counts as a row of dead cells.
    row++;
    p = next + 1;
  }
  SetSize(static_cast<int32>(width), static_cast<int32>(height));
  return Succeed();
}
