/*
 * Draws the parts that many controls share: raised button faces, sunken frames, focus lines and
 * labels. The functions are static and keep no state of their own; the caller hands in the view, a
 * rectangle, a base colour and the state bits. The public drawing functions bracket their work
 * with PushState and PopState, so the view's colours, pen and mode come back as they were.
 * DrawLabel takes its height from Baseline and its colour from LabelColor, then adds the focus
 * line.
 */
#include "interface/ControlLook.h"

#include "interface/View.h"

#include <cmath>

void ControlLook::DrawButton(BView* view, BRect frame, rgb_color base, uint32 state) {
  bool pressed = (state & kPressed) != 0;
  bool disabled = (state & kDisabled) != 0;
  rgb_color face = pressed ? tint_color(base, B_DARKEN_2_TINT) : tint_color(base, 0.75F);
  rgb_color border =
      disabled ? tint_color(base, B_DARKEN_2_TINT) : tint_color(base, B_DARKEN_4_TINT);
  rgb_color light = pressed ? tint_color(base, B_DARKEN_3_TINT) : make_color(255, 255, 255);
  rgb_color dark = pressed ? tint_color(base, B_DARKEN_1_TINT) : tint_color(base, B_DARKEN_2_TINT);
  // Disabled overrides pressed: all three colours are replaced, and the border depends on disabled
  // alone, so a disabled button looks the same held or not.
  if (disabled) {
    face = tint_color(base, 0.85F);
    light = tint_color(base, B_LIGHTEN_1_TINT);
    dark = tint_color(base, B_DARKEN_1_TINT);
  }
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  // The default ring takes the outer edge and the button shrinks inside it: a frame from 0 to 60
  // leaves a face from 2 to 58. Only the local copy of frame changes.
  if ((state & kDefault) != 0) {
    view->SetHighColor(tint_color(base, B_DARKEN_MAX_TINT * 0.9F));
    view->StrokeRoundRect(frame, 3, 3);
    frame.InsetBy(2, 2);
  }
  view->SetHighColor(face);
  view->FillRect(frame.InsetByCopy(1, 1));
  // The bevel: light on the top and left, dark on the bottom and right.
  view->SetHighColor(light);
  view->StrokeLine(BPoint(frame.left + 1, frame.bottom - 2), BPoint(frame.left + 1, frame.top + 1));
  // The one-point StrokeLine goes on from where the pen stopped, so the left edge has to be drawn
  // first.
  view->StrokeLine(BPoint(frame.right - 2, frame.top + 1));
  view->SetHighColor(dark);
  view->StrokeLine(BPoint(frame.right - 1, frame.top + 2),
                   BPoint(frame.right - 1, frame.bottom - 1));
  view->StrokeLine(BPoint(frame.left + 2, frame.bottom - 1));
  view->SetHighColor(border);
  view->StrokeRoundRect(frame, 2, 2);
  view->PopState();
}

BRect ControlLook::DrawSunkenFrame(BView* view, BRect frame, rgb_color base, uint32 state) {
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor(tint_color(base, B_DARKEN_2_TINT));
  view->StrokeLine(BPoint(frame.left, frame.bottom), BPoint(frame.left, frame.top));
  view->StrokeLine(BPoint(frame.right, frame.top));
  view->SetHighColor(make_color(255, 255, 255));
  view->StrokeLine(BPoint(frame.right, frame.top + 1), BPoint(frame.right, frame.bottom));
  view->StrokeLine(BPoint(frame.left + 1, frame.bottom));
  // One pixel went to the groove and StrokeFrameLine takes another, so a frame from 0 to 100
  // returns 2 to 98.
  frame.InsetBy(1, 1);
  BRect inside = StrokeFrameLine(view, frame, base, state);
  view->PopState();
  return inside;
}

// Changes the high colour without saving it and strokes with the current pen, so callers push the
// state and set the pen size first.
BRect ControlLook::StrokeFrameLine(BView* view, BRect frame, rgb_color base, uint32 state) {
  bool focused = (state & kFocused) != 0;
  view->SetHighColor(focused ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                             : tint_color(base, B_DARKEN_4_TINT));
  view->StrokeRect(frame);
  return frame.InsetByCopy(1, 1);
}

void ControlLook::DrawFocusLine(BView* view, float x0, float x1, float y) {
  view->PushState();
  view->SetDrawingMode(B_OP_COPY);
  view->SetPenSize(1);
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->StrokeLine(BPoint(x0, y), BPoint(x1, y));
  view->SetHighColor(make_color(255, 255, 255));
  view->StrokeLine(BPoint(x0, y + 1), BPoint(x1, y + 1));
  view->PopState();
}

rgb_color ControlLook::LabelColor(rgb_color base, uint32 state) {
  if ((state & kDisabled) != 0) return tint_color(base, B_DISABLED_LABEL_TINT);
  return ui_color(B_CONTROL_TEXT_COLOR);
}

float ControlLook::Baseline(BView* view, BRect frame) {
  font_height fh;
  view->GetFontHeight(&fh);
  float textHeight = std::ceil(fh.ascent) + std::ceil(fh.descent);
  // Height() + 1 counts the pixel rows, as both edges belong to the rectangle. With 20 rows from
  // top 0, ascent 11 and descent 3, the text is 14 high, leaves 3 rows above and has its baseline
  // at 14.
  return std::floor(frame.top + (frame.Height() + 1 - textHeight) / 2 + std::ceil(fh.ascent));
}

void ControlLook::DrawLabel(BView* view, const char* label, BRect frame, rgb_color base,
                            uint32 state, alignment align) {
  if (label == nullptr || label[0] == 0) return;
  float width = view->StringWidth(label);
  float x = frame.left;
  if (align == B_ALIGN_CENTER) x = std::floor(frame.left + (frame.Width() + 1 - width) / 2);
  if (align == B_ALIGN_RIGHT) x = frame.right + 1 - width;
  float y = Baseline(view, frame);
  view->PushState();
  view->SetDrawingMode(B_OP_OVER);
  view->SetHighColor(LabelColor(base, state));
  view->DrawString(label, BPoint(x, y));
  view->PopState();
  // The line runs two pixels below the baseline and is as wide as the text, not the frame. An
  // empty label has returned by now and gets none.
  if ((state & kFocused) != 0 && (state & kDisabled) == 0) {
    DrawFocusLine(view, x, x + width - 1, y + 2);
  }
}
