// A frame around a target view with scroll bars along its right and bottom
// edges. The scroll view is built around the target where it stands, so
// the target keeps its place in the window; the target must not have a
// parent yet.
#pragma once

#include "interface/View.h"

class BScrollBar;

class BScrollView : public BView {
 public:
  BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = 0, bool horizontal = false, bool vertical = false,
              border_style border = B_FANCY_BORDER);
  ~BScrollView() override;

  void Draw(BRect updateRect) override;
  void WindowActivated(bool active) override;
  void FrameResized(float newWidth, float newHeight) override;
  void MessageReceived(BMessage* message) override;

  BScrollBar* ScrollBar(orientation o) const;
  BView* Target() const { return fTarget; }
  border_style Border() const { return fBorder; }
  void SetBorder(border_style border);
  // Marks the border while the target has the focus.
  void SetBorderHighlighted(bool highlighted);
  bool IsBorderHighlighted() const { return fHighlighted; }

 private:
  static BRect FrameFor(BView* target, bool horizontal, bool vertical, border_style border);
  float BorderSize() const;

  BView* fTarget;
  BScrollBar* fHorizontal;
  BScrollBar* fVertical;
  border_style fBorder;
  bool fHighlighted;
};
