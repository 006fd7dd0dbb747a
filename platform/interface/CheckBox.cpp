/*
 * Draws a labelled tick box and toggles its value by click or key. During a press only
 * fPressedInside changes, for the look of the box; the value flips on a release inside the bounds,
 * just before Invoke, so the message carries the new state. BoxFrame places the box, and Draw puts
 * the label to the right of it.
 */
#include "interface/CheckBox.h"

#include "interface/ControlLook.h"
#include "interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// Room between the box and the label.
constexpr float kLabelGap = 5;

}  // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fPressedInside(false) {}

BCheckBox::~BCheckBox() = default;

BRect BCheckBox::BoxFrame() {
  font_height fh;
  GetFontHeight(&fh);
  // An ascent of 9.3 and a descent of 2.6 round up to 10 and 3, giving a side of 11. In a view 18
  // pixels high the top is then floor(3.5) = 3.
  float side = std::max(std::ceil(fh.ascent) + std::ceil(fh.descent) - 2, 10.0F);
  BRect bounds = Bounds();
  float top = std::floor(bounds.top + (bounds.Height() + 1 - side) / 2);
  return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

void BCheckBox::Draw(BRect) {
  uint32 state = 0;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  // Both are tested because disabling the control ends tracking in BControl but leaves
  // fPressedInside as it was.
  if (IsTracking() && fPressedInside) state |= ControlLook::kPressed;
  rgb_color base = LowColor();
  BRect box = BoxFrame();
  ControlLook::DrawCheckBox(this, box, base, state);
  if (Value() != B_CONTROL_OFF) ControlLook::DrawCheckMark(this, box, base, state);
  // Set after the box and tick are drawn, so focus reaches only the label; kPressed is masked out
  // below so that it reaches only the box.
  if (IsFocus() && Window() != nullptr && Window()->IsActive()) state |= ControlLook::kFocused;
  BRect text = Bounds();
  text.left = box.right + kLabelGap;
  ControlLook::DrawLabel(this, Label(), text, base, state & ~ControlLook::kPressed, B_ALIGN_LEFT);
}

void BCheckBox::MouseDown(BPoint) {
  if (!IsEnabled()) return;
  SetTracking(true);
  fPressedInside = true;
  SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
  Invalidate();
}

void BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*) {
  if (!IsTracking()) return;
  bool inside = Bounds().Contains(where);
  // Repaints only when the pointer crosses the edge, not on every move.
  if (inside == fPressedInside) return;
  fPressedInside = inside;
  Invalidate();
}

void BCheckBox::MouseUp(BPoint where) {
  if (!IsTracking()) return;
  SetTracking(false);
  fPressedInside = false;
  // Clears the pressed look even when the release is outside and nothing is toggled.
  Invalidate();
  if (!Bounds().Contains(where)) return;
  SetValue(Value() != B_CONTROL_OFF ? B_CONTROL_OFF : B_CONTROL_ON);
  Invoke();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes) {
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
    if (!IsEnabled()) return;
    SetValue(Value() != B_CONTROL_OFF ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BCheckBox::GetPreferredSize(float* width, float* height) {
  font_height fh;
  GetFontHeight(&fh);
  // Repeats the side computed in BoxFrame; change both together. A side of 11 and a label 40 wide
  // give 1 + 11 + 5 + 40 + 2 = 59.
  float side = std::max(std::ceil(fh.ascent) + std::ceil(fh.descent) - 2, 10.0F);
  const char* label = Label();
  float labelWidth = label != nullptr && label[0] != 0 ? std::ceil(StringWidth(label)) : 0;
  if (width != nullptr) *width = 1 + side + kLabelGap + labelWidth + 2;
  if (height != nullptr) *height = std::max(side + 2, std::ceil(fh.ascent + fh.descent) + 4);
}
