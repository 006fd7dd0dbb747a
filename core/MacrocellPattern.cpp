/*
 * Reads a quadtree of numbered nodes, one a line, and flattens its live cells into runs. Each node
 * may name only earlier ones, so its bounding box follows at once from boxes already computed, and
 * the last node read is the root. The root's box limits the size before any cell is expanded. The
 * tree is then walked in bands of 8 rows, the height of a leaf, which yields the runs row by row
 * from left to right and passes over empty subtrees.
 */
#include "core/MacrocellPattern.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const char kMagic[] = "[M2]";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool MacrocellPattern::Recognizes(const char* text, int64 length) {
  return text != nullptr && length >= 4 && memcmp(text, kMagic, 4) == 0;
}

bool MacrocellPattern::ReadLeaf(const char* text, int64 p, int64 end, Node* node) {
  int64 row = 0;
  int64 column = 0;
  *node = Node{0, {0, 0, 0, 0}, 3};
  for (; p < end; p++) {
    const char c = text[p];
    if (c == '$') {
      // Eight rows that each end in '$' bring row to 8, which is accepted; a cell after that is
      // refused below.
      if (++row > 8) return Fail(text, p, "a leaf has at most 8 rows");
      column = 0;
      continue;
    }
    if (c != '.' && c != '*')
      return Fail(text, p, BString("'") << c << "' is none of '.', '*' and '$' of a leaf");
    if (row >= 8) return Fail(text, p, "a leaf has at most 8 rows");
    if (column >= 8) return Fail(text, p, "a leaf's row has at most 8 cells");
    // Row r, column c is bit 8 * r + c, so "$.*" sets bit 9. Cells and rows left out at the end
    // stay dead.
    if (c == '*') node->bits |= uint64{1} << (8 * row + column);
    column++;
  }
  return true;
}

// Parses the exponent first, since the checks on the four quarters compare their levels with
// value[0].
bool MacrocellPattern::ReadNode(const char* text, int64 p, int64 end, Node* node) {
  int64 value[5];
  for (int k = 0; k < 5; k++) {
    while (p < end && IsBlank(text[p]))
      p++;
    const int64 start = p;
    int64 v = 0;
    while (p < end && text[p] >= '0' && text[p] <= '9') {
      // Growth stops once v is past kMaxNodes, so any number of digits fits in int64 and still
      // fails the range checks.
      if (v <= kMaxNodes) v = v * 10 + (text[p] - '0');
      p++;
    }
    if (p == start || (p < end && !IsBlank(text[p])))
      return Fail(text, start,
                  "a node is its size's exponent and four node numbers: \"k a b c d\"");
    // A quarter must have a smaller number than this, which rules out cycles and guarantees that
    // its box exists. Number 0 stands for an empty quarter and fits any level.
    const int64 count = static_cast<int64>(fNodes.size());  // this node's own number
    if (k == 0) {
      if (v < 4)
        return Fail(text, start,
                    "nodes of size 2, 4 or 8 belong to macrocells of more than two states");
      if (v > kMaxLevel)
        return Fail(text, start, BString("a node is at most 2^") << kMaxLevel << " cells a side");
    } else if (v >= count) {
      return Fail(text, start,
                  BString("node ") << count << " names node " << v << ", which is not before it");
    } else if (v != 0 && fNodes[static_cast<size_t>(v)].level != value[0] - 1) {
      return Fail(text, start,
                  BString("node ") << v << " is not a quarter of a node of size 2^" << value[0]);
    }
    value[k] = v;
  }
  while (p < end && IsBlank(text[p]))
    p++;
  if (p < end) return Fail(text, p, "a node line ends after its four quarters");
  *node = Node{0,
               {static_cast<uint32>(value[1]), static_cast<uint32>(value[2]),
                static_cast<uint32>(value[3]), static_cast<uint32>(value[4])},
               static_cast<int32>(value[0])};
  return true;
}

// Gives the box of the live cells relative to the node's own top left corner, with right and
// bottom exclusive. A node without live cells gives an all-zero box.
MacrocellPattern::Box MacrocellPattern::BoxOf(const Node& node) const {
  Box box{0, 0, 0, 0};
  if (node.level == 3) {
    if (node.bits == 0) return box;
    box = {8, 8, 0, 0};
    for (int64 r = 0; r < 8; r++) {
      const uint32 row = static_cast<uint32>((node.bits >> (8 * r)) & 0xFF);
      if (row == 0) continue;
      box.top = std::min(box.top, r);
      box.bottom = r + 1;
      // Bit 0 is the leftmost cell: a row of 0b110 gives left 1 and right 3, covering columns 1
      // and 2.
      box.left = std::min<int64>(box.left, __builtin_ctz(row));
      box.right = std::max<int64>(box.right, 32 - __builtin_clz(row));
    }
    return box;
  }
  const int64 half = int64{1} << (node.level - 1);
  bool any = false;
  for (int k = 0; k < 4; k++) {
    const Box& quarter = fBoxes[node.child[k]];
    // An empty quarter must not be merged, as its zero box would pull the edges towards that
    // quarter's corner.
    if (node.child[k] == 0 || quarter.Empty()) continue;
    // Quarters come in the order upper left, upper right, lower left, lower right, so bit 0 of k
    // moves right and bit 1 moves down. In a node of level 4, quarter 3 moves by 8 both ways.
    const int64 dx = (k & 1) ? half : 0;
    const int64 dy = (k & 2) ? half : 0;
    const Box moved{quarter.left + dx, quarter.top + dy, quarter.right + dx, quarter.bottom + dy};
    if (!any) {
      box = moved;
      any = true;
      continue;
    }
    box.left = std::min(box.left, moved.left);
    box.top = std::min(box.top, moved.top);
    box.right = std::max(box.right, moved.right);
    box.bottom = std::max(box.bottom, moved.bottom);
  }
  return box;
}

// The leaves of the band of 8 rows from bandTop, from left to right.
void MacrocellPattern::CollectBand(uint32 index, int64 x, int64 y, int64 bandTop,
                                   std::vector<std::pair<int64, uint64>>* leaves) const {
  if (index == 0 || fBoxes[index].Empty()) return;
  const Node& node = fNodes[index];
  if (node.level == 3) {
    leaves->emplace_back(x, node.bits);
    return;
  }
  const int64 half = int64{1} << (node.level - 1);
  // Bands and leaves are both aligned to 8 rows, so a band lies wholly in the upper or the lower
  // half. At level 4 with y 0, bandTop 8 picks quarters 2 and 3.
  const int k = bandTop < y + half ? 0 : 2;
  // The left quarter goes first, which keeps the leaves ordered by x.
  CollectBand(node.child[k], x, y + (k ? half : 0), bandTop, leaves);
  CollectBand(node.child[k + 1], x + half, y + (k ? half : 0), bandTop, leaves);
}

// The tree is kept only while the file is read.
bool MacrocellPattern::Read(const char* text, int64 length) {
  const bool read = ReadTree(text, length);
  fNodes = {};
  fBoxes = {};
  return read;
}

bool MacrocellPattern::ReadTree(const char* text, int64 length) {
  Clear();
  if (text == nullptr || length < 0) length = 0;
  if (!Recognizes(text, length)) return Fail(text, 0, "the file does not begin with \"[M2]\"");
  // Entry 0 is the empty node, so the first node in the file gets number 1. Both vectors grow
  // together and share their indices.
  fNodes.push_back(Node{0, {0, 0, 0, 0}, 0});
  fBoxes.push_back(Box{0, 0, 0, 0});
  int64 p = 0;
  int64 rootStart = 0;
  bool first = true;
  while (p < length) {
    const void* found = memchr(text + p, '\n', static_cast<size_t>(length - p));
    const int64 next = found ? static_cast<const char*>(found) - text : length;
    int64 end = next;
    while (end > p && IsBlank(text[end - 1]))
      end--;
    const int64 start = p;
    p = next + 1;
    // The first line is the header already recognized. Blank lines are skipped without taking a
    // node number, and so are those starting with '#'.
    if (first || end == start) {
      first = false;
      continue;
    }
    if (text[start] == '#') {
      if (end - start >= 2 && text[start + 1] == 'R' && !ReadRule(text, start + 2, end))
        return false;
      continue;
    }
    // The size includes entry 0, so this is reached when kMaxNodes nodes have been read and
    // another line follows.
    if (static_cast<int64>(fNodes.size()) > kMaxNodes)
      return Fail(text, start, BString("the pattern has more than ") << kMaxNodes << " nodes");
    Node node;
    const char c = text[start];
    if (c == '.' || c == '*' || c == '$') {
      if (!ReadLeaf(text, start, end, &node)) return false;
    } else if (c >= '0' && c <= '9') {
      if (!ReadNode(text, start, end, &node)) return false;
    } else {
      return Fail(text, start, "a line is a leaf of '.', '*' and '$', or a node \"k a b c d\"");
    }
    fNodes.push_back(node);
    rootStart = start;
    // BoxOf reads the boxes of the quarters, which earlier lines have already stored.
    fBoxes.push_back(BoxOf(node));
  }
  if (fNodes.size() < 2) return Fail(text, length, "the file holds no nodes");

  const uint32 root = static_cast<uint32>(fNodes.size() - 1);
  const Box box = fBoxes[root];
  if (box.right - box.left > kMaxSide || box.bottom - box.top > kMaxSide)
    return Fail(text, rootStart,
                BString("the live cells span ")
                    << (box.right - box.left) << " x " << (box.bottom - box.top)
                    << " cells; at most " << kMaxSide << " a side are read");
  std::vector<std::pair<int64, uint64>> leaves;
  // Bands of 8 rows, aligned as the leaves are.
  for (int64 band = box.top & ~int64{7}; band < box.bottom; band += 8) {
    leaves.clear();
    CollectBand(root, 0, 0, band, &leaves);
    for (int64 r = 0; r < 8; r++) {
      // The first band may begin above the box: with box.top 10 it starts at 8, and its first two
      // rows come out as -2 and -1 and are skipped.
      const int64 row = band + r - box.top;
      if (row < 0 || row >= box.bottom - box.top) continue;
      for (const auto& [x, bits] : leaves) {
        uint32 cells = static_cast<uint32>((bits >> (8 * r)) & 0xFF);
        while (cells != 0) {
          const int32 from = __builtin_ctz(cells);
          // Takes the lowest run of set bits: 0b1101110 gives from 1 and to 4, and clearing the
          // bits below 4 leaves 0b1100000 for the next turn. A full row gives 0 and 8.
          const int32 to = from + __builtin_ctz(~(cells >> from));
          cells &= ~((1u << to) - 1);
          // At the limit a run is still let through when it begins where the last one ended in the
          // same row, as when live cells cross from one leaf into the next.
          if (Runs().size() >= static_cast<size_t>(kMaxRuns) &&
              (Runs().back().row != row ||
               Runs().back().column + Runs().back().length != x + from - box.left))
            return Fail(text, rootStart,
                        BString("the pattern has more than ") << kMaxRuns << " runs of live cells");
          AddRun(static_cast<int32>(row), static_cast<int32>(x + from - box.left), to - from);
        }
      }
    }
  }
  SetSize(static_cast<int32>(box.right - box.left), static_cast<int32>(box.bottom - box.top));
  return Succeed();
}
