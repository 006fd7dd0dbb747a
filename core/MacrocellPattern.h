// Macrocell (".mc"), the quadtree format of large patterns: a first line
// "[M2] ...", optional "#R rule" and other '#' lines, then one node a line,
// numbered from 1. A leaf is an 8 x 8 block of '.' and '*' rows, each ended
// by '$'; a node "k nw ne sw se" is a square of 2^k cells whose quarters are
// earlier nodes (0: empty). The last node is the root.
//
// A few lines can describe an astronomically large square, so the box of
// the live cells is found from the tree first, and a pattern wider or higher
// than kMaxSide, or of more than kMaxRuns runs, is refused before its cells
// are written out.
#pragma once

#include "core/CellPattern.h"
#include "support/SupportDefs.h"

#include <vector>

class MacrocellPattern : public CellPattern {
 public:
  static const int32 kMaxNodes = 1 << 21;
  static const int32 kMaxRuns = 1 << 23;
  static const int32 kMaxLevel = 62;

  static bool Recognizes(const char* text, int64 length);

  bool Read(const char* text, int64 length);

 private:
  struct Node {
    uint64 bits;  // a leaf's cells, row by row, bit 8 * row + column
    uint32 child[4];
    int32 level;  // 3 for a leaf
  };
  struct Box {
    int64 left, top, right, bottom;  // right and bottom past the last cell
    bool Empty() const { return right <= left; }
  };

  bool ReadTree(const char* text, int64 length);
  bool ReadLeaf(const char* text, int64 p, int64 end, Node* node);
  bool ReadNode(const char* text, int64 p, int64 end, Node* node);
  Box BoxOf(const Node& node) const;
  void CollectBand(uint32 index, int64 x, int64 y, int64 bandTop,
                   std::vector<std::pair<int64, uint64>>* leaves) const;

  std::vector<Node> fNodes;  // [0] stands for the empty node
  std::vector<Box> fBoxes;
};
