/*
 * Draws one line of text over the colour of its parent view. That colour is read in
 * AttachedToWindow(), not on each draw, so a parent that changes its colour later is not followed.
 * Setters only store the new state and invalidate; Draw() works out the position afresh from the
 * font, the bounds and the alignment.
 */
#include "interface/StringView.h"

#include "interface/ControlLook.h"
#include "interface/private/OptionalText.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fText(text != nullptr ? text : ""),
      fHasText(text != nullptr),
      fAlign(B_ALIGN_LEFT) {
  SetFont(be_plain_font);
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ViewColor());
}

BStringView::~BStringView() = default;

void BStringView::AttachedToWindow() {
  BView::AttachedToWindow();
  // Blend into whatever the text sits on.
  BView* parent = Parent();
  rgb_color under = parent != nullptr ? parent->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
  if (under == B_TRANSPARENT_COLOR) under = ui_color(B_PANEL_BACKGROUND_COLOR);
  SetViewColor(under);
  SetLowColor(under);
}

void BStringView::Draw(BRect) {
  if (fText.empty()) return;
  font_height fh;
  GetFontHeight(&fh);
  BRect bounds = Bounds();
  float width = StringWidth(fText.c_str());
  float x = bounds.left;
  // The + 1 is there because a BRect includes both edges: bounds 0 to 99 are 100 pixels wide, so
  // text 40 wide starts at 60 when right-aligned and at 30 when centred.
  if (fAlign == B_ALIGN_RIGHT) x = bounds.right + 1 - width;
  if (fAlign == B_ALIGN_CENTER) x = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2);
  float y = bounds.bottom + 1 - std::ceil(fh.descent);
  PushState();
  SetDrawingMode(B_OP_OVER);
  SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
  DrawString(fText.c_str(), BPoint(x, y));
  PopState();
}

void BStringView::GetPreferredSize(float* width, float* height) {
  font_height fh;
  GetFontHeight(&fh);
  if (width != nullptr) *width = std::ceil(StringWidth(fText.c_str()));
  if (height != nullptr)
    *height = std::ceil(fh.ascent) + std::ceil(fh.descent) + std::ceil(fh.leading);
}

void BStringView::SetText(const char* text) {
  if (set_optional_text(text, &fText, &fHasText)) Invalidate();
}

// Null and "" both leave fText empty; fHasText tells them apart for the caller. The pointer leads
// into fText, so it must not be kept across a SetText().
const char* BStringView::Text() const { return fHasText ? fText.c_str() : nullptr; }

void BStringView::SetAlignment(alignment flag) {
  if (flag == fAlign) return;
  fAlign = flag;
  Invalidate();
}
