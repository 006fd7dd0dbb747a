/*
 * Draws a push button and turns mouse and key input into invocations. A press starts tracking and
 * sets the value on, moves switch it on and off as the pointer enters and leaves, and a release
 * inside invokes. The value thus serves only as the pressed look and is off again before the
 * message goes out. Default status is kept both in fDefault and in the window, and the two have to
 * agree.
 */
#include "interface/Button.h"

#include "interface/ControlLook.h"
#include "interface/Window.h"

#include <algorithm>
#include <cmath>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fDefault(false) {}

BButton::~BButton() = default;

void BButton::AttachedToWindow() {
  BControl::AttachedToWindow();
  // MakeDefault can run before there is a window and then only sets the flag; the window is told
  // here.
  if (fDefault) Window()->SetDefaultButton(this);
}

void BButton::Draw(BRect) {
  uint32 state = 0;
  if (Value() != B_CONTROL_OFF) state |= ControlLook::kPressed;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  if (fDefault) state |= ControlLook::kDefault;
  rgb_color base = LowColor();
  BRect frame = Bounds();
  ControlLook::DrawButton(this, frame, base, state);
  // Added after DrawButton, so only the label is drawn with the focus state.
  if (IsFocus() && Window() != nullptr && Window()->IsActive()) state |= ControlLook::kFocused;
  BRect face = fDefault ? frame.InsetByCopy(2, 2) : frame;
  if (Value() != B_CONTROL_OFF) face.OffsetBy(1, 1);
  ControlLook::DrawLabel(this, Label(), face, base, state);
}

void BButton::MouseDown(BPoint) {
  if (!IsEnabled()) return;
  SetTracking(true);
  SetValue(B_CONTROL_ON);
  SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*) {
  if (!IsTracking()) return;
  SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where) {
  if (!IsTracking()) return;
  SetTracking(false);
  bool inside = Bounds().Contains(where);
  // Reset before Invoke, because BControl::Invoke copies the current value into the message.
  SetValue(B_CONTROL_OFF);
  if (inside) Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes) {
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
    // A disabled button swallows Space and Enter instead of passing them on to BView.
    if (!IsEnabled()) return;
    SetValue(B_CONTROL_OFF);
    Invoke();
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BButton::GetPreferredSize(float* width, float* height) {
  font_height fh;
  GetFontHeight(&fh);
  float extra = fDefault ? 4 : 0;
  if (width != nullptr) {
    *width =
        std::max(std::ceil(StringWidth(Label() != nullptr ? Label() : "")) + 20, 60.0F) + extra;
  }
  if (height != nullptr) *height = std::ceil(fh.ascent + fh.descent) + 10 + extra;
}

status_t BButton::Invoke(BMessage* message) { return BControl::Invoke(message); }

void BButton::MakeDefault(bool flag) {
  BWindow* window = Window();
  if (flag == fDefault) {
    if (window != nullptr && flag && window->DefaultButton() != this)
      window->SetDefaultButton(this);
    return;
  }
  // Set before the window is told, so a nested call with the same flag takes the short branch
  // above.
  fDefault = flag;
  Invalidate();
  if (window == nullptr) return;
  if (flag) {
    window->SetDefaultButton(this);
  } else if (window->DefaultButton() == this) {
    window->SetDefaultButton(nullptr);
  }
}
