/*
 * Extends the text editor so that its owning control hears of Enter, focus changes and edits. Each
 * override lets BTextView act first where it forwards a call, so the control sees the finished
 * state when it is told.
 */
#include "interface/private/TextControlInput.h"

#include "interface/TextControl.h"

namespace {

constexpr float kTextInset = 2;

}  // namespace

TextControlInput::TextControlInput(BRect frame, BTextControl* control)
    : BTextView(frame, "_input_", BRect(kTextInset, 0, frame.Width() - kTextInset, frame.Height()),
                B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
      fControl(control),
      fFocused(false) {}

void TextControlInput::KeyDown(const char* bytes, int32 numBytes) {
  if (numBytes == 1 && bytes[0] == B_ENTER) {
    // Enter is consumed even when the editor is read-only; it just isn't reported then.
    if (IsEditable()) fControl->EnterPressed();
    return;
  }
  BTextView::KeyDown(bytes, numBytes);
}

void TextControlInput::MakeFocus(bool focus) {
  BTextView::MakeFocus(focus);
  // Seen against the last known state: the window tells the old focus
  // view only after it moved the focus on.
  bool now = IsFocus();
  if (now == fFocused) return;
  fFocused = now;
  fControl->EditorFocused(now);
}

void TextControlInput::InsertText(const char* text, int32 length, int32 offset) {
  BTextView::InsertText(text, length, offset);
  fControl->TextModified();
}

void TextControlInput::DeleteText(int32 fromOffset, int32 toOffset) {
  int32 before = TextLength();
  BTextView::DeleteText(fromOffset, toOffset);
  // An empty or reversed range leaves the length as it was and must not be reported as a change.
  if (TextLength() != before) fControl->TextModified();
}
