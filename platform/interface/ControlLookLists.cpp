// The look of list rows, scroll views and scroll bars.
#include "interface/ControlLook.h"

#include "interface/View.h"

#include <cmath>

namespace {

// Asks ui_color on each call instead of keeping the answer, so no old colour is held here.
rgb_color Base() { return ui_color(B_PANEL_BACKGROUND_COLOR); }

}  // namespace

rgb_color ControlLook::ListBackgroundColor() { return ui_color(B_DOCUMENT_BACKGROUND_COLOR); }

rgb_color ControlLook::ListRowColor(uint32 state) {
  rgb_color back = ListBackgroundColor();
  return (state & kPressed) != 0 ? tint_color(back, B_HIGHLIGHT_BACKGROUND_TINT) : back;
}

void ControlLook::DrawListItem(BView* view, BRect frame, const char* text, BPoint where,
                               uint32 state, bool complete) {
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  // Needed even when the row is not filled, because the faded ink is tinted from it and it becomes
  // the low colour behind the text.
  rgb_color row = ListRowColor(state);
  // A row that is neither complete nor selected gets only its text, laid over what is there. To
  // take away a selection the caller has to pass complete, or the old band stays.
  if (complete || (state & kPressed) != 0) {
    view->SetHighColor(row);
    view->FillRect(frame);
  }
  if (text != nullptr && text[0] != 0) {
    rgb_color ink = ui_color(B_DOCUMENT_TEXT_COLOR);
    if ((state & kDisabled) != 0) ink = tint_color(row, B_DISABLED_LABEL_TINT);
    view->SetDrawingMode(B_OP_OVER);
    view->SetHighColor(ink);
    view->SetLowColor(row);
    view->DrawString(text, where);
  }
  view->PopState();
}

BRect ControlLook::DrawScrollViewFrame(BView* view, BRect bounds, border_style border,
                                       uint32 state) {
  // The border style decides the inset: bounds from 0 to 100 come back as 0 to 100 without a
  // border, 2 to 98 for the fancy one and 1 to 99 for the others.
  if (border == B_NO_BORDER) return bounds;
  rgb_color base = Base();
  // Fancy: the groove of a sunken frame, then the line itself.
  if (border == B_FANCY_BORDER) return DrawSunkenFrame(view, bounds, base, state);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  BRect inside = StrokeFrameLine(view, bounds, base, state);
  view->PopState();
  return inside;
}

// Both orientations draw alike, so that argument has no name. A disabled track takes the plain
// panel colour.
void ControlLook::DrawScrollBarTrack(BView* view, BRect frame, orientation, uint32 state) {
  rgb_color base = Base();
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetHighColor((state & kDisabled) != 0 ? base : tint_color(base, B_DARKEN_1_TINT));
  view->FillRect(frame);
  view->PopState();
}

void ControlLook::DrawScrollArrow(BView* view, BRect frame, arrow_direction direction,
                                  uint32 state) {
  DrawButton(view, frame, Base(), state & (kPressed | kDisabled));
  // A small solid triangle in the middle, pointing the way it scrolls.
  float cx = std::floor((frame.left + frame.right) / 2);
  float cy = std::floor((frame.top + frame.bottom) / 2);
  // A quarter of the shorter side, but at least 1 so that a tiny button still gets a triangle. A
  // frame from 0 to 14 gives r = 3 and a centre of 7: the up arrow spans x from 4 to 10, with its
  // tip at y 5.5 and its base at 8.5.
  float r = std::fmax(1.0F, std::floor(std::fmin(frame.Width(), frame.Height()) / 4));
  BPoint a;
  BPoint b;
  BPoint c;
  switch (direction) {
    case kArrowUp:
      a = BPoint(cx - r, cy + r / 2), b = BPoint(cx + r, cy + r / 2), c = BPoint(cx, cy - r / 2);
      break;
    case kArrowDown:
      a = BPoint(cx - r, cy - r / 2), b = BPoint(cx + r, cy - r / 2), c = BPoint(cx, cy + r / 2);
      break;
    case kArrowLeft:
      a = BPoint(cx + r / 2, cy - r), b = BPoint(cx + r / 2, cy + r), c = BPoint(cx - r / 2, cy);
      break;
    // Serves kArrowRight, and gives the points a value for whatever else comes in.
    default:
      a = BPoint(cx - r / 2, cy - r), b = BPoint(cx - r / 2, cy + r), c = BPoint(cx + r / 2, cy);
      break;
  }
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetHighColor(LabelColor(Base(), state));
  view->FillTriangle(a, b, c);
  view->PopState();
}

void ControlLook::DrawScrollThumb(BView* view, BRect frame, orientation, uint32 state) {
  // Only the disabled bit passes, so a thumb being dragged does not look pressed.
  DrawButton(view, frame, Base(), state & kDisabled);
}
