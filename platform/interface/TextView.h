// A one-line text editor. Offsets are bytes of UTF-8 text and always fall
// between characters; the text is kept well-formed (bytes that are not
// UTF-8 become U+FFFD) and on one line (control characters such as tab,
// line feed and carriage return become blanks). The caret is steady, so an
// idle editor costs nothing. Editing by keys (arrows, Home, End, with Shift
// to select, Ctrl for words; Backspace, Delete), by mouse (press and drag,
// double-click for a word, Shift-click to extend) and through the
// clipboard (B_CUT, B_COPY, B_PASTE, B_SELECT_ALL, which the window's
// Ctrl+X, C, V and A send to the focus view).
#pragma once

#include "interface/View.h"

#include <set>
#include <string>
#include <vector>

class BClipboard;

class BTextView : public BView {
 public:
  // `textRect` (view coordinates) is where the text goes; it keeps its
  // distance to the view's edges as the view is resized.
  BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
  ~BTextView() override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  // Gaining the focus selects all of the text.
  void MakeFocus(bool focus = true) override;
  void WindowActivated(bool active) override;
  void MessageReceived(BMessage* message) override;

  // ---- text ------------------------------------------------------------------
  // Replaces all of the text (cut to MaxBytes) and puts the caret at its end.
  void SetText(const char* text);
  void SetText(const char* text, int32 length);
  const char* Text() const { return fText.c_str(); }
  int32 TextLength() const { return static_cast<int32>(fText.size()); }
  // Insertions replace nothing; at the selection's start unless an offset
  // is given. One that would make the text longer than MaxBytes is refused.
  void Insert(const char* text);
  void Insert(const char* text, int32 length);
  void Insert(int32 offset, const char* text, int32 length);
  void Delete();  // the selection
  void Delete(int32 startOffset, int32 endOffset);

  // ---- selection ----------------------------------------------------------------
  void Select(int32 startOffset, int32 endOffset);
  void SelectAll();
  void GetSelection(int32* startOffset, int32* endOffset) const;

  // ---- limits -----------------------------------------------------------------------
  // Longer text is cut at the last whole character that fits.
  void SetMaxBytes(int32 max);
  int32 MaxBytes() const { return fMaxBytes; }
  // Typed text holding the character is refused; pasted text loses it.
  void DisallowChar(uint32 character);
  void AllowChar(uint32 character);
  void MakeEditable(bool editable = true);
  bool IsEditable() const { return fEditable; }

  // ---- clipboard ----------------------------------------------------------------------
  void Cut(BClipboard* clipboard);
  void Copy(BClipboard* clipboard);
  void Paste(BClipboard* clipboard);

  // ---- geometry -------------------------------------------------------------------------
  void SetTextRect(BRect rect);
  BRect TextRect() const;
  // The offset of the character boundary nearest to a point, and where an
  // offset's caret stands (on the baseline's line, at its left).
  int32 OffsetAt(BPoint point) const;
  BPoint PointAt(int32 offset, float* height = nullptr) const;

 protected:
  // Every change of the text comes through these two, which subclasses
  // extend to hear of edits. The text is already well-formed and fits.
  virtual void InsertText(const char* text, int32 length, int32 offset);
  virtual void DeleteText(int32 fromOffset, int32 toOffset);

 private:
  // One line of well-formed text with the characters allowed here; null
  // when a typed text holds a disallowed character.
  bool Clean(std::string* text, bool typed) const;
  // Replaces the selection by `text` (already clean); false when it would
  // not fit.
  bool ReplaceSelection(const std::string& text);
  void KeyMove(char key, uint32 modifiers);
  void KeyErase(char key, uint32 modifiers);
  // The character boundary at or before an offset, within the text.
  size_t Boundary(int32 offset) const;
  void SetCaret(size_t caret, bool extend);
  size_t WordStart(size_t offset) const;
  size_t WordEnd(size_t offset) const;
  float WidthTo(size_t offset) const;
  float LineTop() const;  // where the line of text begins, centred in the text rect
  void ScrollToCaret();
  bool ShowsFocus() const;

  std::string fText;
  size_t fAnchor;  // the end of the selection that stays
  size_t fCaret;   // the end that moves
  int32 fMaxBytes;
  std::set<uint32> fDisallowed;
  bool fEditable;
  float fInsets[4];  // left, top, right, bottom of the text rect within the bounds
  float fScroll;     // how far the text is scrolled left, in pixels
  bool fTracking;
  bool fHasFocus;  // as last seen by MakeFocus
};
