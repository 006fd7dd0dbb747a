/*
 * Draws a tooltip's one line of text inside a one-pixel border and works out the frame size to fit
 * it; both use the plain font and the same insets, so they must change together.
 */
#include "interface/private/ToolTipView.h"

#include <cmath>

namespace {

constexpr float kInsetX = 4;  // between the frame and the text
constexpr float kInsetY = 2;

}  // namespace

ToolTipView::ToolTipView(BRect frame, const char* text)
    : BView(frame, kName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fText(text != nullptr ? text : "") {
  // Draw fills the whole bounds itself, so no background needs painting first.
  SetViewColor(B_TRANSPARENT_COLOR);
  SetFont(be_plain_font);
}

ToolTipView::~ToolTipView() = default;

void ToolTipView::Draw(BRect) {
  const BRect bounds = Bounds();
  SetDrawingMode(B_OP_COPY);
  SetHighColor(ui_color(B_TOOLTIP_BACKGROUND_COLOR));
  FillRect(bounds);
  SetHighColor(ui_color(B_CONTROL_BORDER_COLOR));
  StrokeRect(bounds);
  font_height fh;
  GetFontHeight(&fh);
  SetDrawingMode(B_OP_OVER);
  SetHighColor(ui_color(B_TOOLTIP_TEXT_COLOR));
  DrawString(fText.c_str(),
             BPoint(bounds.left + 1 + kInsetX, bounds.top + 1 + kInsetY + std::ceil(fh.ascent)));
}

BPoint ToolTipView::PreferredSize(const char* text) {
  font_height fh;
  be_plain_font->GetHeight(&fh);
  const float width = std::ceil(be_plain_font->StringWidth(text != nullptr ? text : ""));
  const float height = std::ceil(fh.ascent) + std::ceil(fh.descent);
  // Frame units are inclusive: the frame's one-pixel lines on both sides.
  return BPoint(width + 2 * kInsetX + 1, height + 2 * kInsetY + 1);
}
