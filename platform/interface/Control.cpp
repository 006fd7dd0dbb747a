/*
 * Holds what the controls share: label, value, enabled state, focus and the sending of messages.
 * Changes to the value or enabled state repaint the view only when something differs. User input
 * sets the value first and then calls Invoke, which stamps the current value into a copy of the
 * message and hands it to BInvoker. Attaching to a window supplies the background colour and,
 * where needed, a target.
 */
#include "interface/Control.h"

#include "app/Message.h"
#include "interface/Window.h"
#include "interface/private/OptionalText.h"
#include "kernel/OS.h"

#include <cmath>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : ""),
      fHasLabel(label != nullptr),
      fValue(B_CONTROL_OFF),
      fEnabled(true),
      fTracking(false),
      fWasNavigable((flags & B_NAVIGABLE) != 0) {
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BControl::~BControl() = default;

void BControl::AttachedToWindow() {
  // Blend into whatever the control sits on.
  BView* parent = Parent();
  rgb_color under = parent != nullptr ? parent->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
  // A transparent parent has no colour to blend with, so the panel colour stands in.
  if (under == B_TRANSPARENT_COLOR) under = ui_color(B_PANEL_BACKGROUND_COLOR);
  SetViewColor(under);
  SetLowColor(under);
  // A target set before attaching is kept; the window is only the fallback.
  if (!Messenger().IsValid()) SetTarget(Window());
}

void BControl::MessageReceived(BMessage* message) { BView::MessageReceived(message); }

void BControl::MakeFocus(bool focus) {
  // A disabled control refuses focus but can still give it up, which SetEnabled relies on.
  if (focus && !fEnabled) return;
  bool was = IsFocus();
  BView::MakeFocus(focus);
  if (was != IsFocus() || !focus) Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes) {
  // When disabled, the keys fall through to BView like any others.
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && fEnabled) {
    SetValue(fValue != B_CONTROL_OFF ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BControl::WindowActivated(bool active) {
  BView::WindowActivated(active);
  // Focus may be drawn only in the active window, as the button and check box do, so the focused
  // control repaints when that changes.
  if (IsFocus()) Invalidate();
}

void BControl::GetPreferredSize(float* width, float* height) {
  font_height fh;
  GetFontHeight(&fh);
  if (width != nullptr) *width = std::ceil(StringWidth(Label())) + 8;
  if (height != nullptr) *height = std::ceil(fh.ascent + fh.descent) + 6;
}

void BControl::SetLabel(const char* label) {
  if (set_optional_text(label, &fLabel, &fHasLabel)) Invalidate();
}

// Null means that no label was set, which is different from an empty one.
const char* BControl::Label() const { return fHasLabel ? fLabel.c_str() : nullptr; }

void BControl::SetValue(int32 value) {
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

void BControl::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  if (!enabled) {
    // Remembers whether the control took part in keyboard navigation, so that enabling it again
    // does not add the flag to one that never had it.
    fWasNavigable = (Flags() & B_NAVIGABLE) != 0;
    SetFlags(Flags() & ~B_NAVIGABLE);
    if (IsFocus()) MakeFocus(false);
    // Ends a press in progress, so that a later release does not invoke a disabled control.
    fTracking = false;
  } else if (fWasNavigable) {
    SetFlags(Flags() | B_NAVIGABLE);
  }
  Invalidate();
}

status_t BControl::Invoke(BMessage* message) {
  BMessage copy;
  if (!StampedCopy(message, this, "be:value", &copy)) return B_BAD_VALUE;
  // The value goes into the copy, so the caller's message does not gain the field.
  copy.AddInt32("be:value", fValue);
  return BInvoker::Invoke(&copy);
}
