// The neighbours window's content: the 26 thumbnails in a grid, each a
// field of ThumbnailRunner::kSide cells drawn at half size (one pixel for
// each two by two cells, live when any of them is), with the bit it flips
// written under it. A click on a thumbnail sends its rule on, and the view
// then shows that rule's neighbours.
#pragma once

#include "app/Messenger.h"
#include "interface/View.h"
#include "ui/NeighbourRules.h"

#include <memory>
#include <vector>

class BBitmap;
class ThumbnailRunner;

class NeighboursView : public BView {
 public:
  static constexpr int32 kColumns = 7;
  static constexpr float kThumb = 128;
  static constexpr float kLabel = 16;
  static constexpr float kGap = 8;

  NeighboursView(BPoint where, const BMessenger& ruleTarget);
  ~NeighboursView() override;

  // The neighbours of `rule` from now on, running anew from the soup.
  void ShowNeighboursOf(uint32 rule);
  // Brings the pictures up to date with the thumbnails; the window's timer
  // calls it every frame.
  void Refresh();

  uint32 Rule() const { return fRule; }
  const std::vector<NeighbourRule>& Neighbours() const { return fNeighbours; }
  const ThumbnailRunner* Runner() const { return fRunner.get(); }
  uint32 Seed() const { return fSeed; }
  // Where thumbnail `index` is drawn, in this view.
  BRect ThumbnailFrame(int32 index) const;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void GetPreferredSize(float* width, float* height) override;

 private:
  BMessenger fRuleTarget;
  uint32 fSeed;
  uint32 fRule = 0;  // the rule whose neighbours are shown
  std::vector<NeighbourRule> fNeighbours;
  std::unique_ptr<ThumbnailRunner> fRunner;
  std::vector<std::unique_ptr<BBitmap>> fPictures;
  std::vector<int64> fShown;  // the generation each picture shows
};
