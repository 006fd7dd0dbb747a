// What the rule diagram lays over its cells while activity is shown: along
// each cell's foot a bar as long as the share of cells that took the
// transition in the last generation (on a log scale, so that a few cells
// still show), and in its top right corner a grey square when the
// transition has been quiet for a good while.
#pragma once

#include "interface/Rect.h"
#include "support/SupportDefs.h"

class BView;

class ActivityOverlay {
 public:
  // `counts`: 32 entries indexed like the rule word.
  void Set(const uint64* counts, uint32 quiet);
  void Clear() { fShown = false; }
  bool IsShown() const { return fShown; }

  // Draws over the picture of rule bit `bit`, whose cell is `cell`, within
  // `clip`.
  void Draw(BView* view, int bit, BRect cell, BRect clip) const;

  // Where the bar and the quiet mark go in a 32 x 32 cell at the origin.
  static BRect BarFrame();
  static BRect QuietFrame();

 private:
  bool fShown = false;
  uint64 fCounts[32] = {};
  uint64 fMost = 0;
  uint32 fQuiet = 0;
};
