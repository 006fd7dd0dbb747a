// ControlLook's menus: bars, open menus, items, marks, separators, arrows.
#include "interface/ControlLook.h"

#include "interface/View.h"

#include <algorithm>
#include <cmath>

namespace {

// A small arrow in `color`: the triangle `a b c`, offset from the centre of `frame`.
void FillArrow(BView* view, BRect frame, rgb_color color, BPoint a, BPoint b, BPoint c) {
  // Rounded down to a whole pixel, so that the whole-number offsets of the arrows also land on
  // whole pixels and the shape is the same in frames of odd and even size.
  BPoint centre(std::floor(frame.left + frame.Width() / 2),
                std::floor(frame.top + frame.Height() / 2));
  view->PushState();
  view->SetDrawingMode(B_OP_OVER);
  view->SetHighColor(color);
  view->FillTriangle(centre + a, centre + b, centre + c);
  view->PopState();
}

}  // namespace

void ControlLook::DrawMenuBackground(BView* view, BRect frame, rgb_color base, bool bar) {
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor(base);
  view->FillRect(frame);
  view->SetHighColor(tint_color(base, B_LIGHTEN_2_TINT));
  view->StrokeLine(BPoint(frame.left, frame.bottom - 1), BPoint(frame.left, frame.top));
  view->StrokeLine(BPoint(frame.right - 1, frame.top));
  // A bar gets just a bottom line, and its light left edge stops one pixel above that. An open
  // menu is outlined on all four sides in a darker tone.
  view->SetHighColor(tint_color(base, bar ? B_DARKEN_2_TINT : B_DARKEN_4_TINT));
  if (bar) {
    view->StrokeLine(BPoint(frame.left, frame.bottom), BPoint(frame.right, frame.bottom));
  } else {
    view->StrokeRect(frame);
  }
  view->PopState();
}

void ControlLook::DrawMenuItemBackground(BView* view, BRect frame, rgb_color base, uint32 state) {
  // An item that is not highlighted draws nothing and shows the menu's own background. Taking a
  // highlight away therefore means painting that background again first.
  if ((state & kHighlighted) == 0) return;
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetHighColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
  view->FillRect(frame);
  view->SetHighColor(tint_color(base, B_DARKEN_3_TINT));
  view->StrokeRect(frame);
  view->PopState();
}

rgb_color ControlLook::MenuLabelColor(rgb_color base, uint32 state) {
  // Disabled is tested first, so a disabled item keeps its faded text even while highlighted.
  if ((state & kDisabled) != 0) return tint_color(base, B_DISABLED_LABEL_TINT);
  if ((state & kHighlighted) != 0) return ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
  return ui_color(B_MENU_ITEM_TEXT_COLOR);
}

void ControlLook::DrawMenuMark(BView* view, BRect frame, rgb_color color) {
  // A tick: a short stroke down to the bottom third, a long one up.
  float side = std::min(frame.Width(), frame.Height());
  // The tick is laid out in the largest square that fits, centred in the frame. A frame 20 wide
  // and 10 high at the origin gives side 10, x 5 and y 0, so the strokes run from (6.5, 5.5) to
  // (9, 8.5) and up to (14, 1.5).
  float x = std::floor(frame.left + (frame.Width() - side) / 2);
  float y = std::floor(frame.top + (frame.Height() - side) / 2);
  view->PushState();
  view->SetDrawingMode(B_OP_OVER);
  view->SetHighColor(color);
  view->SetPenSize(2);
  BPoint a(x + side * 0.15F, y + side * 0.55F);
  BPoint b(x + side * 0.4F, y + side * 0.85F);
  BPoint c(x + side * 0.9F, y + side * 0.15F);
  view->StrokeLine(a, b);
  view->StrokeLine(b, c);
  view->PopState();
}

void ControlLook::DrawMenuSeparator(BView* view, BRect frame, rgb_color base) {
  // The dark line takes this row and the light one the row below: a height of 7 puts them on rows
  // 3 and 4. Both stop one pixel short of each side.
  float y = std::floor(frame.top + frame.Height() / 2);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor(tint_color(base, B_DARKEN_2_TINT));
  view->StrokeLine(BPoint(frame.left + 1, y), BPoint(frame.right - 1, y));
  view->SetHighColor(tint_color(base, B_LIGHTEN_2_TINT));
  view->StrokeLine(BPoint(frame.left + 1, y + 1), BPoint(frame.right - 1, y + 1));
  view->PopState();
}

// The offsets are from the centre: the tip lies 2 to the right, and the upright side is 8 long.
// DrawPopUpArrow uses the same triangle turned to point down.
void ControlLook::DrawSubmenuArrow(BView* view, BRect frame, rgb_color color) {
  FillArrow(view, frame, color, BPoint(-2, -4), BPoint(2, 0), BPoint(-2, 4));
}

void ControlLook::DrawPopUpArrow(BView* view, BRect frame, rgb_color color) {
  FillArrow(view, frame, color, BPoint(-4, -2), BPoint(4, -2), BPoint(0, 2));
}

void ControlLook::DrawMenuFieldFrame(BView* view, BRect frame, rgb_color base, uint32 state) {
  // The focus line comes after the button because it runs along the same edge as the button's
  // border and has to cover it.
  DrawButton(view, frame, base, state & (kDisabled | kPressed));
  if ((state & kFocused) != 0) {
    view->PushState();
    view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
    view->StrokeRect(frame);
    view->PopState();
  }
}
