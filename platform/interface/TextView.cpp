/*
 * Keeps a single line of UTF-8 text with a selection between fAnchor and fCaret, and maps between
 * byte offsets and pixels. Text from SetText(), Insert() and Paste() first passes through Clean(),
 * is checked against fMaxBytes, and then reaches fText through the InsertText() and DeleteText()
 * hooks. Those hooks move both ends of the selection along with the text, and ScrollToCaret() then
 * brings the caret back into view. Offsets from callers go through Boundary() before they are used
 * to cut the text.
 */
#include "interface/TextView.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "interface/Window.h"
#include "support/Beep.h"
#include "support/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr const char kTextType[] = "text/plain";

size_t Min(size_t a, size_t b) { return a < b ? a : b; }

}  // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fAnchor(0),
      fCaret(0),
      fMaxBytes(std::numeric_limits<int32>::max()),
      fEditable(true),
      fScroll(0),
      fTracking(false),
      fHasFocus(false) {
  SetTextRect(textRect);
  SetFont(be_plain_font);
  SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  SetLowColor(ViewColor());
}

BTextView::~BTextView() = default;

void BTextView::AttachedToWindow() {
  BView::AttachedToWindow();
  ScrollToCaret();
}

size_t BTextView::Boundary(int32 offset) const {
  // Negative offsets become 0 and large ones the text's length. An offset inside a character moves
  // back to its start: offset 1 in a text that begins with a two-byte character gives 0.
  return utf8::Floor(fText, Min(static_cast<size_t>(std::max(0, offset)), fText.size()));
}

// ---- text ----------------------------------------------------------------------------

bool BTextView::Clean(std::string* text, bool typed) const {
  std::string clean = utf8::Sanitize(*text);
  std::string kept;
  kept.reserve(clean.size());
  for (size_t i = 0; i < clean.size();) {
    size_t n = utf8::Next(clean, i) - i;
    auto c = static_cast<unsigned char>(clean[i]);
    uint32 code = n == 1 ? c : 0;
    // The replacement comes before the lookup in fDisallowed, so disallowing the blank also covers
    // tabs and line ends.
    if (n == 1 && (c < 0x20 || c == 0x7f)) code = ' ';  // one line only
    if (n > 1) {
      // The lead byte's length bits are masked off, then each further byte adds six bits. For the
      // bytes C3 A9, n is 2: C3 & 1F is 3, and (3 << 6) | 29 gives E9.
      code = c & (0x7f >> n);
      for (size_t k = 1; k < n; k++) {
        code = (code << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3f);
      }
    }
    if (fDisallowed.count(code) != 0) {
      // Leaves *text as it was; it is replaced only on success.
      if (typed) return false;
    } else if (n == 1) {
      kept += static_cast<char>(code);
    } else {
      kept.append(clean, i, n);
    }
    i += n;
  }
  *text = std::move(kept);
  return true;
}

void BTextView::InsertText(const char* text, int32 length, int32 offset) {
  size_t at = Min(static_cast<size_t>(std::max(0, offset)), fText.size());
  fText.insert(at, text, static_cast<size_t>(std::max(0, length)));
  auto shift = [at, length](size_t& o) {
    // An end of the selection exactly at the insertion point moves too. Inserting 3 bytes at 4
    // turns offset 4 into 7 and leaves 3 alone.
    if (o >= at) o += static_cast<size_t>(length);
  };
  // An insertion at the caret pushes it on.
  shift(fAnchor);
  shift(fCaret);
  ScrollToCaret();
  Invalidate();
}

void BTextView::DeleteText(int32 fromOffset, int32 toOffset) {
  size_t from = Min(static_cast<size_t>(std::max(0, fromOffset)), fText.size());
  size_t to = Min(static_cast<size_t>(std::max(0, toOffset)), fText.size());
  if (to <= from) return;
  fText.erase(from, to - from);
  auto pull = [from, to](size_t& o) {
    // Deleting bytes 2 to 5 moves offset 7 to 4, pulls 3 back to 2 and leaves 1 where it is.
    // Without this the selection could point past the end of the text.
    if (o >= to) {
      o -= to - from;
    } else if (o > from) {
      o = from;
    }
  };
  pull(fAnchor);
  pull(fCaret);
  ScrollToCaret();
  Invalidate();
}

void BTextView::SetText(const char* text) {
  SetText(text, text != nullptr ? static_cast<int32>(std::strlen(text)) : 0);
}

void BTextView::SetText(const char* text, int32 length) {
  // strnlen() ends the text at a NUL even if length reaches further. Null text or a length of 0 or
  // less empties the view.
  std::string next = text != nullptr && length > 0
                         ? std::string(text, strnlen(text, static_cast<size_t>(length)))
                         : std::string();
  Clean(&next, false);
  // The size is checked after cleaning because cleaning can lengthen the text: a stray byte
  // becomes U+FFFD, which takes three. With a limit of 4, three letters and a two-byte character
  // are cut to the 3 letters.
  if (next.size() > static_cast<size_t>(fMaxBytes)) {
    next.resize(utf8::Floor(next, static_cast<size_t>(fMaxBytes)));
  }
  // Replacing non-empty text by non-empty text calls both hooks, so a subclass hears of two edits
  // and sees an empty text between them.
  if (!fText.empty()) DeleteText(0, TextLength());
  if (!next.empty()) InsertText(next.data(), static_cast<int32>(next.size()), 0);
  fAnchor = fCaret = fText.size();
  ScrollToCaret();
  Invalidate();
}

void BTextView::Insert(const char* text) {
  Insert(text, text != nullptr ? static_cast<int32>(std::strlen(text)) : 0);
}

void BTextView::Insert(const char* text, int32 length) {
  int32 start = 0;
  GetSelection(&start, nullptr);
  Insert(start, text, length);
}

void BTextView::Insert(int32 offset, const char* text, int32 length) {
  if (text == nullptr || length <= 0) return;
  std::string add(text, strnlen(text, static_cast<size_t>(length)));
  Clean(&add, false);
  // Text that doesn't fit is dropped whole here, unlike in SetText(), which cuts it.
  if (add.empty() || fText.size() + add.size() > static_cast<size_t>(fMaxBytes)) return;
  size_t at = Boundary(offset);
  InsertText(add.data(), static_cast<int32>(add.size()), static_cast<int32>(at));
}

void BTextView::Delete() {
  int32 start = 0;
  int32 end = 0;
  GetSelection(&start, &end);
  Delete(start, end);
}

void BTextView::Delete(int32 startOffset, int32 endOffset) {
  size_t from = Boundary(startOffset);
  size_t to = Boundary(endOffset);
  // A reversed range deletes nothing; the ends are not swapped as they are in Select().
  if (to > from) DeleteText(static_cast<int32>(from), static_cast<int32>(to));
}

bool BTextView::ReplaceSelection(const std::string& text) {
  // Both ends are copied first, because DeleteText() moves fAnchor and fCaret.
  size_t from = Min(fAnchor, fCaret);
  size_t to = std::max(fAnchor, fCaret);
  // The selected bytes are counted as already gone. With a limit of 10 and 9 bytes of text, 5 new
  // bytes fit over a selection of 4, as 9 - 4 + 5 is 10. The check precedes the deletion, so a
  // refusal changes nothing.
  if (fText.size() - (to - from) + text.size() > static_cast<size_t>(fMaxBytes)) {
    return false;  // refused whole: half a name is worse than none
  }
  if (to > from) DeleteText(static_cast<int32>(from), static_cast<int32>(to));
  if (!text.empty()) {
    InsertText(text.data(), static_cast<int32>(text.size()), static_cast<int32>(from));
  }
  fAnchor = fCaret = from + text.size();
  ScrollToCaret();
  Invalidate();
  return true;
}

// ---- selection ------------------------------------------------------------------------

void BTextView::Select(int32 startOffset, int32 endOffset) {
  size_t a = Boundary(startOffset);
  size_t b = Boundary(endOffset);
  // The caret ends up at the higher offset whatever the order of the arguments, so extending the
  // selection afterwards moves its right end.
  fAnchor = Min(a, b);
  fCaret = std::max(a, b);
  ScrollToCaret();
  Invalidate();
}

void BTextView::SelectAll() { Select(0, TextLength()); }

void BTextView::GetSelection(int32* startOffset, int32* endOffset) const {
  if (startOffset != nullptr) *startOffset = static_cast<int32>(Min(fAnchor, fCaret));
  if (endOffset != nullptr) *endOffset = static_cast<int32>(std::max(fAnchor, fCaret));
}

void BTextView::SetCaret(size_t caret, bool extend) {
  fCaret = Min(caret, fText.size());
  // With extend the anchor stays put, and the text between it and the new caret is the selection.
  if (!extend) fAnchor = fCaret;
  ScrollToCaret();
  Invalidate();
}

// ---- limits ----------------------------------------------------------------------------

void BTextView::SetMaxBytes(int32 max) {
  fMaxBytes = std::max(0, max);
  // A negative maximum counts as 0, which empties the text. The cut goes through DeleteText() so
  // that subclasses hear of it.
  if (fText.size() > static_cast<size_t>(fMaxBytes)) {
    size_t cut = utf8::Floor(fText, static_cast<size_t>(fMaxBytes));
    DeleteText(static_cast<int32>(cut), TextLength());
  }
}

void BTextView::DisallowChar(uint32 character) { fDisallowed.insert(character); }

void BTextView::AllowChar(uint32 character) { fDisallowed.erase(character); }

void BTextView::MakeEditable(bool editable) {
  if (editable == fEditable) return;
  fEditable = editable;
  Invalidate();
}

// ---- clipboard ------------------------------------------------------------------------

void BTextView::Copy(BClipboard* clipboard) {
  // Lock() is tried last, so none of the early returns leaves the clipboard locked.
  if (clipboard == nullptr || fAnchor == fCaret || !clipboard->Lock()) return;
  size_t from = Min(fAnchor, fCaret);
  size_t to = std::max(fAnchor, fCaret);
  clipboard->Clear();
  if (BMessage* data = clipboard->Data()) {
    data->AddData(kTextType, B_MIME_TYPE, fText.data() + from, static_cast<ssize_t>(to - from));
    clipboard->Commit();
  }
  clipboard->Unlock();
}

void BTextView::Cut(BClipboard* clipboard) {
  if (!fEditable || fAnchor == fCaret) return;
  // The copy must come first, while the selected text still exists.
  Copy(clipboard);
  ReplaceSelection(std::string());
}

void BTextView::Paste(BClipboard* clipboard) {
  if (!fEditable || clipboard == nullptr || !clipboard->Lock()) return;
  std::string text;
  const void* bytes = nullptr;
  ssize_t size = 0;
  BMessage* data = clipboard->Data();
  if (data != nullptr && data->FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK &&
      size > 0) {
    // The bytes found belong to the clipboard's message, so they are copied before the lock is
    // given up.
    text.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
  }
  clipboard->Unlock();
  // Text from elsewhere may hold anything: NULs, line ends, broken UTF-8.
  Clean(&text, false);
  // Cleaning may have removed every character; the selection then stays instead of being replaced
  // by nothing.
  if (text.empty()) return;
  if (!ReplaceSelection(text)) beep();
}

void BTextView::MessageReceived(BMessage* message) {
  switch (message->what) {
    case B_CUT:
      Cut(be_clipboard);
      return;
    case B_COPY:
      Copy(be_clipboard);
      return;
    case B_PASTE:
      Paste(be_clipboard);
      return;
    case B_SELECT_ALL:
      SelectAll();
      return;
    default:
      BView::MessageReceived(message);
      return;
  }
}

// ---- geometry -------------------------------------------------------------------------

void BTextView::SetTextRect(BRect rect) {
  BRect b = Bounds();
  // Distances to the edges are stored, not the rect itself, so TextRect() follows a resize. A
  // right edge at 98 in bounds ending at 100 is kept as 2, and becomes 148 once the bounds end at
  // 150.
  fInsets[0] = rect.left - b.left;
  fInsets[1] = rect.top - b.top;
  fInsets[2] = b.right - rect.right;
  fInsets[3] = b.bottom - rect.bottom;
  ScrollToCaret();
  Invalidate();
}

BRect BTextView::TextRect() const {
  BRect b = Bounds();
  BRect r(b.left + fInsets[0], b.top + fInsets[1], b.right - fInsets[2], b.bottom - fInsets[3]);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

float BTextView::WidthTo(size_t offset) const {
  return StringWidth(fText.c_str(), static_cast<int32>(Min(offset, fText.size())));
}

BPoint BTextView::PointAt(int32 offset, float* height) const {
  font_height fh;
  GetFontHeight(&fh);
  BRect r = TextRect();
  float lineHeight = std::ceil(fh.ascent) + std::ceil(fh.descent);
  if (height != nullptr) *height = lineHeight;
  size_t at = Boundary(offset);
  return BPoint(r.left + WidthTo(at) - fScroll, LineTop());
}

int32 BTextView::OffsetAt(BPoint point) const {
  float x = point.x - TextRect().left + fScroll;
  // Widths grow with the offset: search the character boundaries.
  std::vector<size_t> bounds{0};
  for (size_t i = 0; i < fText.size();) {
    i = utf8::Next(fText, i);
    bounds.push_back(i);
  }
  size_t lo = 0;
  size_t hi = bounds.size() - 1;
  while (lo < hi) {
    // Rounding up is needed for the loop to end: with lo 0 and hi 1, rounding down would give mid
    // 0 and lo = mid would change nothing.
    size_t mid = (lo + hi + 1) / 2;
    if (WidthTo(bounds[mid]) <= x) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // Past the middle of the next character, the caret goes after it.
  if (lo + 1 < bounds.size()) {
    float left = WidthTo(bounds[lo]);
    float right = WidthTo(bounds[lo + 1]);
    // With boundaries at 0, 8 and 16 pixels, x = 13 first finds the one at 8; 13 - 8 is more than
    // half of 8, so the one at 16 is returned.
    if (x - left > (right - left) / 2) lo++;
  }
  return static_cast<int32>(bounds[lo]);
}

float BTextView::LineTop() const {
  font_height fh;
  GetFontHeight(&fh);
  BRect r = TextRect();
  float lineHeight = std::ceil(fh.ascent) + std::ceil(fh.descent);
  // A rect from 0 to 20 has 21 rows, so a 15-pixel line starts at 3. A line taller than the rect
  // starts above it and sticks out on both sides.
  return std::floor(r.top + (r.Height() + 1 - lineHeight) / 2);
}

void BTextView::ScrollToCaret() {
  BRect r = TextRect();
  float visible = r.Width();
  float caret = WidthTo(fCaret);
  float total = WidthTo(fText.size());
  // Scrolls just far enough to show the caret: at 130 in a rect 100 wide, fScroll becomes 30. If
  // the text then shrinks to 110, the clamp below brings it back to 10, so no gap opens at the
  // right.
  if (caret - fScroll > visible) fScroll = caret - visible;
  if (caret < fScroll) fScroll = caret;
  // Never scrolled further than the text needs.
  fScroll = std::clamp(fScroll, 0.0F, std::max(0.0F, total - visible));
  fScroll = std::floor(fScroll);
}
