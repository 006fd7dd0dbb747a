/*
 * Converts between run-length text and cells in both directions. Read skips comments, lets
 * ReadHeader set the size if there is a header, and then ReadBody turns the tokens into runs,
 * checking each against the size before it is stored. The Write methods differ in how they fetch a
 * row; WriteRows asks them for one mirrored row at a time, finds the runs with NextChange and lets
 * BodyWriter break the lines. In a mirrored row the leftmost cell is the highest bit of word 0.
 */
#include "core/RlePattern.h"

#include "core/CellBlock.h"
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

const int32 kMaxLine = 70;  // characters per body line written

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Swaps neighbouring bits, then pairs, then nibbles, and lets the byte swap finish, so 0x00000001
// becomes 0x80000000.
uint32 ReverseBits(uint32 word) {
  word = ((word >> 1) & 0x55555555) | ((word & 0x55555555) << 1);
  word = ((word >> 2) & 0x33333333) | ((word & 0x33333333) << 2);
  word = ((word >> 4) & 0x0F0F0F0F) | ((word & 0x0F0F0F0F) << 4);
  return __builtin_bswap32(word);
}

// The first column from x on whose cell differs from `alive`, or `width`.
int32 NextChange(const uint32* row, int32 width, int32 x, bool alive) {
  // Looks at up to 32 cells a step. With row[0] = 0x30000000, a search for a live cell from 0
  // finds two leading zeros and returns 2; the search for a dead one from 2 inverts the word,
  // shifts it by 2 and returns 4.
  while (x < width) {
    uint32 word = row[x / 32];
    if (alive) word = ~word;
    // Drops the cells before x. The zeros shifted in never look like a change, so a zero word
    // means the search goes on in the next one.
    word <<= x % 32;
    if (word != 0) {
      const int32 found = x + std::countl_zero(word);
      // Unused bits past the width turn into ones when inverted, so a hit there is cut back to
      // width.
      return found < width ? found : width;
    }
    x = (x / 32 + 1) * 32;
  }
  return width;
}

// Builds the body with line breaks between tokens.
class BodyWriter {
 public:
  explicit BodyWriter(std::string* text) : fText(text), fLine(0) {}

  void Token(int64 count, char tag) {
    char digits[24];
    int32 n = 0;
    if (count > 1)
      for (int64 c = count; c > 0; c /= 10)
        digits[n++] = static_cast<char>('0' + c % 10);
    // Breaks before the token, never inside it: "12o" still fits after 67 characters but starts a
    // new line after 68.
    if (fLine + n + 1 > kMaxLine) {
      *fText += '\n';
      fLine = 0;
    }
    while (n > 0)
      *fText += digits[--n], fLine++;
    *fText += tag;
    fLine++;
  }

 private:
  std::string* fText;
  int32 fLine;
};

}  // namespace

RlePattern::RlePattern() {}

bool RlePattern::Read(const BString& text) { return Read(text.String(), text.Length()); }

bool RlePattern::Read(const char* text, int64 length) {
  Clear();
  if (text == nullptr || length < 0) length = 0;

  // Comment lines (#N, #C, #CXRLE, ...) and blank lines come before the
  // header; without a header the cells begin at once.
  int64 position = 0;
  while (position < length) {
    const void* found = memchr(text + position, '\n', static_cast<size_t>(length - position));
    const int64 end = found ? static_cast<const char*>(found) - text : length;
    int64 first = position;
    while (first < end && IsSpace(text[first]))
      first++;
    if (first < end && text[first] != '#') {
      // A first letter x in either case means a header; otherwise this same character already
      // belongs to the cells.
      if (Lower(text[first]) != 'x') return ReadBody(text, first, length, false) && Succeed();
      return ReadHeader(text, first, end) && ReadBody(text, end, length, true) && Succeed();
    }
    position = end + 1;
  }
  return Fail(text, length, "no pattern: neither a header \"x = ..., y = ...\" nor cells");
}

bool RlePattern::ReadHeader(const char* text, int64 start, int64 end) {
  int64 p = start;
  const auto skip = [&]() {
    while (p < end && IsSpace(text[p]))
      p++;
  };
  // The lambdas share p, so each continues where the last one stopped, and a failure is reported
  // at the place reached. Names must be passed in lower case.
  const auto keyword = [&](const char* name) {
    skip();
    const int64 n = static_cast<int64>(strlen(name));
    if (end - p < n) return false;
    for (int64 i = 0; i < n; i++)
      if (Lower(text[p + i]) != name[i]) return false;
    p += n;
    skip();
    if (p >= end || text[p] != '=') return false;
    p++;
    skip();
    return true;
  };
  const auto number = [&](const char* name, int32* value) {
    const int64 from = p;
    int64 v = 0;
    while (p < end && text[p] >= '0' && text[p] <= '9') {
      // Stops adding digits once v is past the limit, which keeps it from overflowing however long
      // the number is, yet still too large for the check below.
      if (v <= kMaxSide) v = v * 10 + (text[p] - '0');
      p++;
    }
    if (p == from) return Fail(text, from, BString(name) << " must be a whole number");
    if (v > kMaxSide) {
      BString digits;
      digits.Append(text + from, static_cast<int32>(p - from < 40 ? p - from : 40));
      return Fail(text, from,
                  BString("the pattern is ")
                      << digits << " cells " << (name[0] == 'x' ? "wide" : "high") << "; at most "
                      << kMaxSide << " are read");
    }
    *value = static_cast<int32>(v);
    return true;
  };

  int32 width = 0;
  int32 height = 0;
  if (!keyword("x")) return Fail(text, p, "the header begins with \"x = \"");
  if (!number("x", &width)) return false;
  skip();
  // The comma operator steps over ',' before the keyword is tried.
  if (p >= end || text[p] != ',' || (++p, !keyword("y")))
    return Fail(text, p, "the width must be followed by \", y = \"");
  if (!number("y", &height)) return false;
  // ReadBody takes its limits from this size, so it must be set before the cells are read.
  SetSize(width, height);
  skip();
  if (p >= end) return true;
  if (text[p] != ',' || (++p, !keyword("rule")))
    return Fail(text, p, "the height may only be followed by \", rule = \"");
  return ReadRule(text, p, end);
}

// Without a header the pattern is as large as its cells, up to kMaxSide a side.
bool RlePattern::ReadBody(const char* text, int64 start, int64 length, bool sized) {
  const int64 width = sized ? Width() : kMaxSide;
  const int64 height = sized ? Height() : kMaxSide;
  const auto tooLong = [&](int64 position, int64 row) {
    return Fail(text, position,
                sized ? BString("row ") << (row + 1) << " is longer than x = " << width
                      : BString("row ") << (row + 1) << " is longer than " << width << " cells");
  };
  const auto tooHigh = [&](int64 position) {
    return Fail(text, position,
                sized ? BString("the pattern has more rows than y = ") << height
                      : BString("the pattern has more than ") << height << " rows");
  };
  const auto isDigit = [&](int64 p) { return p < length && text[p] >= '0' && text[p] <= '9'; };
  int64 row = 0;
  int64 column = 0;
  int64 right = 0;
  for (int64 p = start; p < length; p++) {
    const char c = text[p];
    if (IsSpace(c) || c == '\n') continue;
    int64 count = 1;
    const int64 tokenStart = p;
    if (isDigit(p)) {
      count = 0;
      while (p < length) {
        if (isDigit(p)) {
          if (count <= kMaxSide) count = count * 10 + (text[p] - '0');
          p++;
          continue;
        }
        // Some writers break lines inside a count, others between a count
        // and its cell.
        int64 next = p;
        // Only line ends may split a count: "1", a line break and "2o" make 12 live cells, while
        // in "1 2o" the space ends the count and the 2 is then refused as a tag.
        while (next < length && (text[next] == '\r' || text[next] == '\n'))
          next++;
        if (next == p || !isDigit(next)) break;
        p = next;
      }
      if (count == 0) return Fail(text, tokenStart, "a run count is at least 1");
      while (p < length && (IsSpace(text[p]) || text[p] == '\n'))
        p++;
      if (p >= length) return Fail(text, tokenStart, "the pattern ends inside a run");
    }
    switch (text[p]) {
      case 'b':
      case '.':
      case 'o':
      case 'A':
        if (row >= height) return tooHigh(tokenStart);
        // Compares with the room left in the row; column never exceeds width, so the difference is
        // not negative.
        if (count > width - column) return tooLong(tokenStart, row);
        if (text[p] == 'o' || text[p] == 'A') {
          AddRun(static_cast<int32>(row), static_cast<int32>(column), static_cast<int32>(count));
          // Dead cells at a row's end do not widen a pattern without a header.
          if (column + count > right) right = column + count;
        }
        column += count;
        break;
      case '$':
        // A line end may close the last row, but no more.
        if (count > height - row) return tooHigh(tokenStart);
        row += count;
        column = 0;
        break;
      case '!':
        if (p != tokenStart)
          return Fail(text, tokenStart, "a run count must be followed by b, o or $");
        // Ends the loop, so text after the '!' is ignored.
        p = length;
        break;
      default:
        return Fail(text, p,
                    BString("'") << text[p]
                                 << "' is none of b, o, $ and ! (nor . and A) of a two-state "
                                    "pattern");
    }
  }
  // The '!' may be missing at the end of the file.
  if (!sized) SetSize(static_cast<int32>(right), Runs().empty() ? 0 : Runs().back().row + 1);
  return true;
}

BString RlePattern::Write(int32 width, int32 height, const uint32* buffer, uint32 rule) {
  if (buffer == nullptr || width <= 0 || width % 32 != 0 || height <= 0) return BString();
  const int32 wordsPerRow = width / 32;
  const std::string torus = ":T" + std::to_string(width) + "," + std::to_string(height) + "-1";
  return WriteRows(width, height, rule, torus, [&](int32 y, uint32* mirrored) {
    const uint32* row = cell_rows::Row(buffer, width, y);
    // Mirroring takes two reversals, of the words and of the bits in each: at width 64,
    // mirrored[0] is row[1] with its bits reversed. This works only for whole words, hence the
    // demand for a multiple of 32.
    for (int32 k = 0; k < wordsPerRow; k++)
      mirrored[k] = ReverseBits(row[wordsPerRow - 1 - k]);
  });
}

BString RlePattern::Write(const Combrix& field, const CellBlock& block) {
  if (!field.InitCheck()) return BString();
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  // Clipping first keeps the row and column reads below inside the field.
  const CellBlock part = block.ClippedTo(width, height);
  if (part.IsEmpty()) return BString();
  const uint32* buffer = field.GetBuffer();
  return WriteRows(part.Columns(), part.Rows(), field.Rule(), "", [&](int32 y, uint32* mirrored) {
    const uint32* row = cell_rows::Row(buffer, width, part.Row() + y);
    // A block may start and end inside a word, so it is mirrored cell by cell: for columns 10 to
    // 14, right is 14 and x = 4 reads column 10.
    const int32 right = part.Column() + part.Columns() - 1;
    for (int32 x = 0; x < part.Columns(); x++)
      if (cell_rows::IsAlive(row, right - x)) mirrored[x / 32] |= 0x80000000u >> (x % 32);
  });
}

// `mirroredRow` fills row y in the file's orientation into zeroed words.
template <typename MirroredRow>
BString RlePattern::WriteRows(int32 width, int32 height, uint32 rule, const std::string& suffix,
                              MirroredRow mirroredRow) {
  std::string text = "x = " + std::to_string(width) + ", y = " + std::to_string(height) +
                     ", rule = " + RuleToMapText(rule).String() + suffix + "\n";
  text.reserve(text.size() + static_cast<size_t>(width) * height / 8);
  BodyWriter body(&text);
  std::vector<uint32> mirrored(static_cast<size_t>((width + 31) / 32));
  // Row ends are held back until another live row follows, so empty rows merge and those at the
  // end are left out. If rows 0 and 3 are live and 1 and 2 empty, the count goes 1, 2, 3 and "3$"
  // is written before row 3.
  int64 pendingRows = 0;
  for (int32 y = 0; y < height; y++) {
    // The block writer only sets bits, so cells of the previous row would otherwise remain.
    std::fill(mirrored.begin(), mirrored.end(), 0u);
    mirroredRow(y, mirrored.data());
    int32 x = NextChange(mirrored.data(), width, 0, false);
    if (x == width) {
      pendingRows++;
      continue;
    }
    if (pendingRows > 0) body.Token(pendingRows, '$');
    if (x > 0) body.Token(x, 'b');
    while (x < width) {
      const int32 dead = NextChange(mirrored.data(), width, x, true);
      body.Token(dead - x, 'o');
      x = NextChange(mirrored.data(), width, dead, false);
      // Dead cells after the last live one are not written; the '$' or '!' closes the row.
      if (x < width) body.Token(x - dead, 'b');
    }
    pendingRows = 1;
  }
  body.Token(1, '!');
  text += '\n';
  BString result;
  result.Append(text.data(), static_cast<int32>(text.size()));
  return result;
}

BString RlePattern::Write(const Combrix& field) {
  if (!field.InitCheck()) return BString();
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  return Write(width, height, field.GetBuffer(), field.Rule());
}
