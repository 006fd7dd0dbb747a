// One row of a BListView. The item keeps its own size, selection and
// enabled state; the list lays items out one under the other and asks each
// to draw itself. Items never know which list holds them.
#pragma once

#include "interface/Rect.h"

class BFont;
class BView;

class BListItem {
 public:
  explicit BListItem(uint32 outlineLevel = 0, bool expanded = true);
  virtual ~BListItem();

  BListItem(const BListItem&) = delete;
  BListItem& operator=(const BListItem&) = delete;

  float Height() const { return fHeight; }
  float Width() const { return fWidth; }
  void SetHeight(float height);
  void SetWidth(float width);

  // Marks only; the list's Select() also tells the program. Call
  // BListView::InvalidateItem() after changing an item directly.
  bool IsSelected() const { return fSelected; }
  void Select() { fSelected = true; }
  void Deselect() { fSelected = false; }

  // A disabled item cannot be selected; disabling keeps a selection.
  virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
  bool IsEnabled() const { return fEnabled; }

  uint32 OutlineLevel() const { return fLevel; }
  bool IsExpanded() const { return fExpanded; }
  void SetExpanded(bool expanded) { fExpanded = expanded; }

  // Paints the item into `frame` of `owner`. With `complete` every pixel is
  // painted; otherwise the background is already there.
  virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
  // Fits the item to its list: the list's width and one line of `font`.
  virtual void Update(BView* owner, const BFont* font);

 private:
  float fWidth;
  float fHeight;
  uint32 fLevel;
  bool fSelected;
  bool fEnabled;
  bool fExpanded;
};
