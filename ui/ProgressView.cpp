/*
 * Draws a blue share of a white bar, with the share held within 0 and 1.
 */
#include "ui/ProgressView.h"

#include <algorithm>

ProgressView::ProgressView(BRect frame)
    : BView(frame, "progress", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW) {}

void ProgressView::SetProgress(float part) {
  fPart = std::clamp(part, 0.0f, 1.0f);
  Invalidate();
}

void ProgressView::Draw(BRect) {
  const BRect bounds = Bounds();
  SetHighColor(255, 255, 255);
  FillRect(bounds);
  BRect done = bounds.InsetByCopy(1, 1);
  done.right = done.left + (done.Width()) * fPart;
  SetHighColor(60, 110, 200);
  // Rectangles include their last pixel, so zero width would still paint one column.
  if (fPart > 0) FillRect(done);
  SetHighColor(120, 120, 120);
  StrokeRect(bounds);
}
