// The look of the check box, the slider and the colour control.
#include "interface/ControlLook.h"

#include "interface/View.h"

#include <cmath>

namespace {

const rgb_color kWhite = {255, 255, 255, 255};

}  // namespace

void ControlLook::DrawCheckBox(BView* view, BRect frame, rgb_color base, uint32 state) {
  bool disabled = (state & kDisabled) != 0;
  rgb_color inside = disabled ? tint_color(base, 0.85F) : kWhite;
  // Tested after disabled, so the pressed colour wins when both bits are set.
  if ((state & kPressed) != 0) inside = tint_color(base, B_DARKEN_1_TINT);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetHighColor(inside);
  view->FillRect(frame.InsetByCopy(1, 1));
  // The focus bit is masked out because StrokeFrameLine would otherwise colour the box's line. The
  // frame comes after the fill, as its inner line covers the outermost ring of the filled area.
  DrawSunkenFrame(view, frame, base, state & ~kFocused);
  view->PopState();
}

void ControlLook::DrawCheckMark(BView* view, BRect frame, rgb_color base, uint32 state) {
  // A tick two pixels thick from the lower left up to the top right.
  BRect r = frame.InsetByCopy(3, 3);
  rgb_color mark = (state & kDisabled) != 0 ? tint_color(base, B_DISABLED_LABEL_TINT)
                                            : ui_color(B_CONTROL_TEXT_COLOR);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetHighColor(mark);
  view->SetPenSize(1);
  // The tick's lowest point lies 40% along. For a frame from 0 to 12, r runs from 3 to 9 and midX
  // is floor(3 + 2.4) = 5; the first pass then goes from (3, 7) down to (5, 9) and up to (9, 4).
  float midX = std::floor(r.left + r.Width() * 0.4F);
  // The second pass repeats both strokes one pixel higher, which gives the thickness without a
  // wider pen.
  for (float d = 0; d < 2; d++) {
    // Starting midX - r.left above the bottom makes the short stroke fall at 45 degrees, whatever
    // the size of the box.
    view->StrokeLine(BPoint(r.left, r.bottom - (midX - r.left) - d), BPoint(midX, r.bottom - d));
    view->StrokeLine(BPoint(midX, r.bottom - d), BPoint(r.right, r.top - d + 1));
  }
  view->PopState();
}

void ControlLook::DrawSliderBar(BView* view, BRect frame, rgb_color base, rgb_color bar,
                                bool useFill, rgb_color fill, float fillEnd, uint32 state) {
  bool disabled = (state & kDisabled) != 0;
  if (disabled) {
    bar = tint_color(bar, B_LIGHTEN_1_TINT);
    fill = tint_color(fill, B_LIGHTEN_1_TINT);
  }
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  BRect inside = frame.InsetByCopy(1, 1);
  view->SetHighColor(bar);
  view->FillRect(inside);
  // fillEnd is an x position in the view, not a width. Left of the groove it fills nothing, and
  // beyond the right end it is cut to the inside, so the fill stays off the bevel.
  if (useFill && fillEnd >= inside.left) {
    BRect filled = inside;
    filled.right = std::fmin(fillEnd, inside.right);
    view->SetHighColor(fill);
    view->FillRect(filled);
  }
  view->SetHighColor(tint_color(base, B_DARKEN_2_TINT));
  // The four edges are two strokes of two lines each: shade up the left and along the top, then
  // white down the right and back along the bottom. The one-point calls rely on the pen position
  // left by the line before.
  view->StrokeLine(BPoint(frame.left, frame.bottom - 1), BPoint(frame.left, frame.top));
  view->StrokeLine(BPoint(frame.right - 1, frame.top));
  view->SetHighColor(kWhite);
  view->StrokeLine(BPoint(frame.right, frame.top), BPoint(frame.right, frame.bottom));
  view->StrokeLine(BPoint(frame.left, frame.bottom));
  view->PopState();
}

void ControlLook::DrawHashMarks(BView* view, float x0, float x1, int32 count, float top,
                                float bottom, rgb_color base, uint32 state) {
  // Two ticks at least, since the spacing below divides by count - 1.
  if (count < 2) count = 2;
  rgb_color dark = tint_color(base, (state & kDisabled) != 0 ? B_DARKEN_1_TINT : B_DARKEN_2_TINT);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  for (int32 i = 0; i < count; i++) {
    // Each position is worked out from x0 afresh, so rounding errors do not add up. Five ticks
    // from 10 to 110 land on 10, 35, 60, 85 and 110.
    float x = std::round(x0 + (x1 - x0) * i / (count - 1));
    view->SetHighColor(dark);
    view->StrokeLine(BPoint(x, top), BPoint(x, bottom));
    // The white line sits one pixel right of its tick; the last tick goes without, so that nothing
    // is drawn past x1.
    if (x < x1) {
      view->SetHighColor(kWhite);
      view->StrokeLine(BPoint(x + 1, top), BPoint(x + 1, bottom));
    }
  }
  view->PopState();
}

void ControlLook::DrawSliderThumb(BView* view, BRect frame, rgb_color base, uint32 state) {
  // Only these two bits pass through. kDefault would make DrawButton shrink the face inside a
  // ring, and focus is shown on the grip below instead.
  DrawButton(view, frame, base, state & (kPressed | kDisabled));
  // A groove down the middle to grip; the focus colour when focused.
  float mid = std::floor(frame.left + frame.Width() / 2);
  bool focused = (state & kFocused) != 0 && (state & kDisabled) == 0;
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor(focused ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                             : tint_color(base, B_DARKEN_2_TINT));
  view->StrokeLine(BPoint(mid, frame.top + 3), BPoint(mid, frame.bottom - 3));
  view->SetHighColor(focused ? ui_color(B_KEYBOARD_NAVIGATION_COLOR) : kWhite);
  view->StrokeLine(BPoint(mid + 1, frame.top + 3), BPoint(mid + 1, frame.bottom - 3));
  view->PopState();
}

BRect ControlLook::DrawColorBevel(BView* view, BRect frame, rgb_color base, uint32 state) {
  // Unlike the check box, this keeps the focus bit, so a focused bevel takes the focus colour.
  return DrawSunkenFrame(view, frame, base, state);
}

void ControlLook::DrawColorMarker(BView* view, BPoint center, float radius, uint32 state) {
  // Black inside white, so that it shows on both ends of a ramp.
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor((state & kDisabled) != 0 ? make_color(128, 128, 128) : make_color(0, 0, 0));
  view->StrokeEllipse(center, radius, radius);
  view->SetHighColor(kWhite);
  // The white ring makes the marker reach radius + 1 from the centre, so a caller that erases it
  // has to cover that much.
  view->StrokeEllipse(center, radius + 1, radius + 1);
  view->PopState();
}

// The bits act on separate parts: pressed darkens the face, while focus colours the outline unless
// the triangle is disabled. The outline is stroked after the fill so that it stays visible along
// the edges.
void ControlLook::DrawSliderTriangle(BView* view, BRect frame, rgb_color base, uint32 state) {
  bool focused = (state & kFocused) != 0 && (state & kDisabled) == 0;
  BPoint tip(std::floor(frame.left + frame.Width() / 2), frame.top);
  BPoint left(frame.left, frame.bottom);
  BPoint right(frame.right, frame.bottom);
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor((state & kPressed) != 0 ? tint_color(base, B_DARKEN_2_TINT)
                                             : tint_color(base, 0.75F));
  view->FillTriangle(tip, left, right);
  view->SetHighColor(focused ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                             : tint_color(base, B_DARKEN_4_TINT));
  view->StrokeTriangle(tip, left, right);
  view->PopState();
}
