// BTextView's keys, mouse, focus and drawing.
#include "interface/TextView.h"

#include "app/Message.h"
#include "interface/Window.h"
#include "support/Beep.h"
#include "support/Utf8.h"

#include <algorithm>
#include <cmath>

namespace {

// Letters, digits and everything beyond ASCII make words.
bool IsWordByte(char c) {
  // A plain char may be signed, so the byte goes through unsigned char before the 0x80 test. Lead
  // and trail bytes of a UTF-8 sequence both pass, so a character can be judged by its first byte
  // alone.
  auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
         u == '_';
}

uint32 CurrentModifiers(BWindow* window) {
  int32 mods = 0;
  // The event's own modifiers are preferred, since the live state may have changed by the time the
  // message is handled.
  BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
  if (message != nullptr && message->FindInt32("modifiers", &mods) == B_OK) {
    return static_cast<uint32>(mods);
  }
  return modifiers();
}

}  // namespace

// ---- words ----------------------------------------------------------------------------

size_t BTextView::WordStart(size_t offset) const {
  // Skips back over separators and then over the word, so in "foo bar" offset 4 gives 0 and offset
  // 7 gives 4. Each test looks at the character before i, so i > 0 has to be checked first.
  size_t i = std::min(offset, fText.size());
  while (i > 0 && !IsWordByte(fText[utf8::Previous(fText, i)]))
    i = utf8::Previous(fText, i);
  while (i > 0 && IsWordByte(fText[utf8::Previous(fText, i)]))
    i = utf8::Previous(fText, i);
  return i;
}

size_t BTextView::WordEnd(size_t offset) const {
  size_t i = std::min(offset, fText.size());
  // The mirror of WordStart: separators first, then the word, so offset 3 in "foo bar" gives 7.
  while (i < fText.size() && !IsWordByte(fText[i]))
    i = utf8::Next(fText, i);
  while (i < fText.size() && IsWordByte(fText[i]))
    i = utf8::Next(fText, i);
  return i;
}

// ---- keys -------------------------------------------------------------------------------

void BTextView::KeyDown(const char* bytes, int32 numBytes) {
  if (bytes == nullptr || numBytes <= 0) return;
  uint32 mods = CurrentModifiers(Window());
  // These keys are taken before the control-byte test below, which would pass them to BView
  // because their codes are below 0x20 or equal to 0x7f.
  if (numBytes == 1) {
    switch (bytes[0]) {
      case B_LEFT_ARROW:
      case B_RIGHT_ARROW:
      case B_HOME:
      case B_END:
        KeyMove(bytes[0], mods);
        return;
      case B_BACKSPACE:
      case B_DELETE:
        KeyErase(bytes[0], mods);
        return;
      default:
        break;
    }
  }
  auto first = static_cast<unsigned char>(bytes[0]);
  // Chords, Enter, Tab, Escape and the other keys without text are not ours.
  if ((mods & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0 || first < 0x20 || first == 0x7f) {
    BView::KeyDown(bytes, numBytes);
    return;
  }
  if (!fEditable) return;
  std::string text(bytes, static_cast<size_t>(numBytes));
  if (!Clean(&text, true) || text.empty() || !ReplaceSelection(text)) beep();
}

void BTextView::KeyMove(char key, uint32 mods) {
  bool extend = (mods & B_SHIFT_KEY) != 0;
  bool word = (mods & B_COMMAND_KEY) != 0;
  size_t from = std::min(fAnchor, fCaret);
  size_t to = std::max(fAnchor, fCaret);
  switch (key) {
    case B_LEFT_ARROW:
      // With anchor 2 and caret 5, a plain Left goes to 2 and a plain Right to 5. Shift or Command
      // moves from the caret instead.
      if (!extend && !word && from != to) {
        SetCaret(from, false);  // the selection collapses to its start
      } else {
        SetCaret(word ? WordStart(fCaret) : utf8::Previous(fText, fCaret), extend);
      }
      return;
    case B_RIGHT_ARROW:
      if (!extend && !word && from != to) {
        SetCaret(to, false);
      } else {
        SetCaret(word ? WordEnd(fCaret) : utf8::Next(fText, fCaret), extend);
      }
      return;
    case B_HOME:
      SetCaret(0, extend);
      return;
    default:
      SetCaret(fText.size(), extend);
      return;
  }
}

void BTextView::KeyErase(char key, uint32 mods) {
  if (!fEditable) return;
  // With nothing selected, the anchor is moved over the character or word to erase, so one
  // ReplaceSelection call serves both cases. In "ab" with the caret at 2, Backspace puts the
  // anchor at 1 and "b" goes.
  if (fAnchor == fCaret) {
    bool word = (mods & B_COMMAND_KEY) != 0;
    if (key == B_BACKSPACE) {
      if (fCaret == 0) return;
      fAnchor = word ? WordStart(fCaret) : utf8::Previous(fText, fCaret);
    } else {
      if (fCaret >= fText.size()) return;
      fAnchor = word ? WordEnd(fCaret) : utf8::Next(fText, fCaret);
    }
  }
  ReplaceSelection(std::string());
}

// ---- mouse ------------------------------------------------------------------------------

void BTextView::MouseDown(BPoint where) {
  if (Window() == nullptr) return;
  BMessage* message = Window()->CurrentMessage();
  int32 clicks = 1;
  if (message != nullptr) message->FindInt32("clicks", &clicks);
  uint32 mods = CurrentModifiers(Window());
  // Focus comes before the caret is placed, because gaining it selects everything and would
  // otherwise undo the click's position.
  if (!IsFocus()) MakeFocus(true);
  size_t at = static_cast<size_t>(OffsetAt(where));
  if (clicks >= 3) {
    SelectAll();
    return;
  }
  if (clicks == 2) {
    // The word under the pointer, or the run of other characters there.
    size_t start = at;
    size_t end = at;
    bool inWord = at < fText.size() && IsWordByte(fText[at]);
    // A click just past a word still counts for it: in "foo, bar" offset 3 steps back to 2 and
    // selects 0 to 3, while offset 4 selects the comma and space, 3 to 5.
    if (!inWord && at > 0 && IsWordByte(fText[utf8::Previous(fText, at)])) {
      at = utf8::Previous(fText, at);
      inWord = true;
    }
    start = end = at;
    while (start > 0 && IsWordByte(fText[utf8::Previous(fText, start)]) == inWord) {
      start = utf8::Previous(fText, start);
    }
    while (end < fText.size() && IsWordByte(fText[end]) == inWord)
      end = utf8::Next(fText, end);
    // The anchor is set by hand and the caret extends from it. Returning before fTracking is set
    // keeps later mouse moves from altering the selection.
    fAnchor = start;
    SetCaret(end, true);
    return;
  }
  SetCaret(at, (mods & B_SHIFT_KEY) != 0);
  fTracking = true;
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*) {
  if (!fTracking) return;
  SetCaret(static_cast<size_t>(OffsetAt(where)), true);
}

void BTextView::MouseUp(BPoint where) {
  if (!fTracking) return;
  fTracking = false;
  SetCaret(static_cast<size_t>(OffsetAt(where)), true);
}

// ---- focus ------------------------------------------------------------------------------

void BTextView::MakeFocus(bool focus) {
  BView::MakeFocus(focus);
  // The window has already moved the focus on when it tells the old view,
  // so the change is seen against what this view last knew.
  bool now = IsFocus();
  // Without this test a repeated call would select everything again and lose the user's selection.
  if (now == fHasFocus) return;
  fHasFocus = now;
  if (now) SelectAll();
  Invalidate();
}

void BTextView::WindowActivated(bool active) {
  BView::WindowActivated(active);
  // ShowsFocus depends on the window being active, so the caret and highlight have to be redrawn.
  if (IsFocus()) Invalidate();
}

bool BTextView::ShowsFocus() const {
  return IsFocus() && Window() != nullptr && Window()->IsActive();
}

// ---- drawing ----------------------------------------------------------------------------

void BTextView::Draw(BRect) {
  BRect r = TextRect();
  font_height fh;
  GetFontHeight(&fh);
  float baseline = LineTop() + std::ceil(fh.ascent);
  PushState();
  BRegion clip;
  clip.Set(r);
  ConstrainClippingRegion(&clip);
  SetDrawingMode(B_OP_COPY);
  size_t from = std::min(fAnchor, fCaret);
  size_t to = std::max(fAnchor, fCaret);
  bool focused = ShowsFocus();
  if (focused && from != to) {
    float x0 = r.left + WidthTo(from) - fScroll;
    float x1 = r.left + WidthTo(to) - fScroll;
    SetHighColor(ui_color(B_CONTROL_HIGHLIGHT_COLOR));
    // BRect is inclusive, hence the - 1: edges at 10 and 25 fill columns 10 to 24. The highlight
    // goes first because the text is drawn over it with B_OP_OVER.
    FillRect(BRect(x0, r.top, x1 - 1, r.bottom));
  }
  rgb_color ink = ui_color(B_DOCUMENT_TEXT_COLOR);
  if (!fEditable) ink = tint_color(ink, B_LIGHTEN_1_TINT);
  SetHighColor(ink);
  SetDrawingMode(B_OP_OVER);
  DrawString(fText.c_str(), BPoint(r.left - fScroll, baseline));
  if (focused && from == to && fEditable) {
    float x = r.left + WidthTo(fCaret) - fScroll;
    SetDrawingMode(B_OP_COPY);
    SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
    // Both ends are drawn, so ascent 10 and descent 3 cover 13 rows, from baseline - 10 to
    // baseline + 2.
    StrokeLine(BPoint(x, baseline - std::ceil(fh.ascent)),
               BPoint(x, baseline + std::ceil(fh.descent) - 1));
  }
  PopState();
}
