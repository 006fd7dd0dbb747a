/*
 * Converts between an integer value and a thumb position, and draws the slider from the same
 * geometry. ComputeLayout() stacks the rows from the font's metrics, BarFrame() and ThumbCenter()
 * build on it, and ValueForPoint() is the inverse used for the pointer. Mouse input goes through
 * TrackTo() and keys through KeyTo(); both set the value first and send the modification message
 * only if it really changed. The tracking flag links press, move and release, so moves without a
 * press do nothing.
 */
#include "interface/Slider.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kThumbWidth = 17;
constexpr float kThumbHeight = 14;
constexpr float kBarThickness = 6;
constexpr float kTickLength = 4;
constexpr float kTextGap = 8;  // between texts sharing a row

// Takes 64 bits so that a sum such as 2147483647 + 1 reaches the clamp intact instead of
// overflowing first.
int32 Clamp(int64 value, int32 lo, int32 hi) {
  return static_cast<int32>(std::clamp<int64>(value, lo, hi));
}

}  // namespace

// Limits given in reverse collapse onto the minimum: 10 and 5 become 10..10. This keeps fMin <=
// fMax, which std::clamp requires.
BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode,
                 uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags),
      fMin(minValue),
      fMax(std::max(minValue, maxValue)),
      fStyle(thumbType == B_TRIANGLE_THUMB ? B_TRIANGLE_THUMB : B_BLOCK_THUMB),
      fHasMinLabel(false),
      fHasMaxLabel(false),
      fHashMarks(B_HASH_MARKS_NONE),
      fHashMarkCount(0),
      fKeyIncrement(1),
      fBarColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_4_TINT)),
      fFillColor(ui_color(B_CONTROL_HIGHLIGHT_COLOR)),
      fUseFill(false) {
  // Starts at 0 or at the limit nearest to it, so limits 5..10 start at 5.
  SetValueNoUpdate(Clamp(0, fMin, fMax));
}

BSlider::~BSlider() = default;

void BSlider::AttachedToWindow() {
  BControl::AttachedToWindow();
  // Fit the height to the contents; a slider never gets narrower.
  float width = 0;
  float height = 0;
  GetPreferredSize(&width, &height);
  ResizeTo(std::max(width, Bounds().Width()), height);
}

void BSlider::DetachedFromWindow() {
  // A slider removed in mid-drag may not see the release. Left set, the flag would make plain
  // pointer moves change the value after it is attached again.
  SetTracking(false);
  BControl::DetachedFromWindow();
}

void BSlider::MessageReceived(BMessage* message) { BControl::MessageReceived(message); }

// Rows from the top: text, a one-pixel gap, ticks, thumb, ticks, limit labels. With an ascent of
// 12 and a text height of 15, the thumb covers 20 to 33 and the limit baseline is 50. Space for
// ticks and limit labels is reserved even when there are none.
BSlider::Layout BSlider::ComputeLayout() const {
  font_height fh;
  GetFontHeight(&fh);
  Layout l;
  l.ascent = std::ceil(fh.ascent);
  l.textHeight = l.ascent + std::ceil(fh.descent);
  l.thumbTop = Bounds().top + l.textHeight + 1 + kTickLength;
  l.thumbBottom = l.thumbTop + kThumbHeight - 1;
  l.limitBaseline = l.thumbBottom + 1 + kTickLength + l.ascent;
  return l;
}

BRect BSlider::BarFrame() const {
  Layout l = ComputeLayout();
  // The inset leaves room for half a thumb beyond the bar's ends. A block thumb is centred over
  // the bar, with 4 rows above and below it; a triangle hangs beneath, so its bar starts at
  // thumbTop.
  float inset = fStyle == B_BLOCK_THUMB ? 8 : 7;
  float top = fStyle == B_BLOCK_THUMB ? l.thumbTop + std::floor((kThumbHeight - kBarThickness) / 2)
                                      : l.thumbTop;
  BRect b = Bounds();
  // The minimum width of 2 keeps the thumb's travel from going negative in a very narrow view.
  return BRect(b.left + inset, top, std::max(b.left + inset + 2, b.right - inset),
               top + kBarThickness - 1);
}

// The centre travels bar.Width() - 2 pixels, starting one inside the bar. For a bar from 8 to 110
// and limits 0..100 it runs from 9 to 109, and value 50 lands on 59. The subtraction is done in
// double because the full int32 range would overflow an int32.
float BSlider::ThumbCenter(int32 value) const {
  BRect bar = BarFrame();
  float span = bar.Width() - 1;  // from the first to the last pixel inside the frame line
  if (fMax == fMin) return bar.left + 1;
  double fraction = (static_cast<double>(value) - fMin) / (static_cast<double>(fMax) - fMin);
  return std::round(bar.left + 1 + static_cast<float>(fraction) * (span - 1));
}

BRect BSlider::ThumbFrame() const {
  Layout l = ComputeLayout();
  float center = ThumbCenter(Value());
  if (fStyle == B_TRIANGLE_THUMB) {
    BRect bar = BarFrame();
    return BRect(center - 6, bar.bottom + 1, center + 6, bar.bottom + 8);
  }
  float half = std::floor(kThumbWidth / 2);
  return BRect(center - half, l.thumbTop, center + half, l.thumbBottom);
}

// Inverts ThumbCenter(): with that bar, x = 59 gives (59 - 8 - 1) * 100 / 100 = 50. A point beyond
// either end picks the nearer limit.
int32 BSlider::ValueForPoint(BPoint where) const {
  BRect bar = BarFrame();
  float span = bar.Width() - 2;  // the pixels the thumb's centre can take, less one
  if (span <= 0 || fMax == fMin) return fMin;
  double value = fMin + (where.x - bar.left - 1) * (static_cast<double>(fMax) - fMin) / span;
  // A NaN would pass through std::clamp and has no meaningful result in llround, so the current
  // value is kept.
  if (std::isnan(value)) return Value();
  return Clamp(
      std::llround(std::clamp(value, static_cast<double>(fMin), static_cast<double>(fMax))), fMin,
      fMax);
}

void BSlider::Draw(BRect) {
  uint32 state = 0;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  rgb_color base = LowColor();
  Layout l = ComputeLayout();
  BRect b = Bounds();

  BRect textRow(b.left, b.top, b.right, b.top + l.textHeight - 1);
  const char* update = UpdateText();
  if (update != nullptr) ControlLook::DrawLabel(this, update, textRow, base, state, B_ALIGN_RIGHT);
  if (Label() != nullptr) {
    BRect labelRow = textRow;
    // The update text has priority: if it is 30 wide, the label's row gives up 38.
    if (update != nullptr) labelRow.right -= std::ceil(StringWidth(update)) + kTextGap;
    ControlLook::DrawLabel(this, Label(), labelRow, base, state, B_ALIGN_LEFT);
  }

  // Marks run between the thumb's extreme centres, not the bar's edges, so the end marks line up
  // with the thumb at the limits.
  float x0 = ThumbCenter(fMin);
  float x1 = ThumbCenter(fMax);
  if (fHashMarkCount > 0 && (fHashMarks & B_HASH_MARKS_TOP) != 0) {
    ControlLook::DrawHashMarks(this, x0, x1, fHashMarkCount, l.thumbTop - kTickLength,
                               l.thumbTop - 1, base, state);
  }
  if (fHashMarkCount > 0 && (fHashMarks & B_HASH_MARKS_BOTTOM) != 0) {
    ControlLook::DrawHashMarks(this, x0, x1, fHashMarkCount, l.thumbBottom + 1,
                               l.thumbBottom + kTickLength, base, state);
  }

  // Drawn before the thumb, which overlaps it in the block style.
  ControlLook::DrawSliderBar(this, BarFrame(), base, fBarColor, fUseFill, fFillColor,
                             ThumbCenter(Value()), state);
  uint32 thumbState = state;
  if (IsTracking()) thumbState |= ControlLook::kPressed;
  if (IsFocus() && Window() != nullptr && Window()->IsActive()) thumbState |= ControlLook::kFocused;
  if (fStyle == B_TRIANGLE_THUMB) {
    ControlLook::DrawSliderTriangle(this, ThumbFrame(), base, thumbState);
  } else {
    ControlLook::DrawSliderThumb(this, ThumbFrame(), base, thumbState);
  }

  BRect limitRow(b.left, l.limitBaseline - l.ascent, b.right,
                 l.limitBaseline - l.ascent + l.textHeight - 1);
  if (fHasMinLabel)
    ControlLook::DrawLabel(this, fMinLabel.c_str(), limitRow, base, state, B_ALIGN_LEFT);
  if (fHasMaxLabel)
    ControlLook::DrawLabel(this, fMaxLabel.c_str(), limitRow, base, state, B_ALIGN_RIGHT);
}

void BSlider::TrackTo(BPoint where) {
  int32 before = Value();
  SetValue(ValueForPoint(where));
  // Compares the value actually stored, so pointer moves that round to the same value send
  // nothing.
  if (Value() != before) SendModification();
}

void BSlider::SendModification() {
  if (fModificationMessage != nullptr) Invoke(fModificationMessage.get());
}

void BSlider::MouseDown(BPoint where) {
  if (!IsEnabled()) return;
  SetTracking(true);
  // Keeps moves and the release coming when the pointer leaves the view during a drag.
  SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
  Invalidate(ThumbFrame());
  TrackTo(where);
}

void BSlider::MouseMoved(BPoint where, uint32, const BMessage*) {
  if (IsTracking()) TrackTo(where);
}

void BSlider::MouseUp(BPoint where) {
  if (!IsTracking()) return;
  // The last position is applied while still tracking, so any modification message precedes the
  // final Invoke(), which happens even if the value never changed.
  TrackTo(where);
  SetTracking(false);
  Invalidate(ThumbFrame());
  Invoke();
}

// At a limit the value stays put and no modification message goes out, but the ordinary invocation
// still does.
void BSlider::KeyTo(int32 value) {
  int32 before = Value();
  SetValue(value);
  if (Value() != before) SendModification();
  Invoke();
}

void BSlider::KeyDown(const char* bytes, int32 numBytes) {
  // Space and Enter mean nothing to a slider: it has no on and off.
  if (numBytes == 1 && IsEnabled()) {
    switch (bytes[0]) {
      case B_LEFT_ARROW:
      case B_DOWN_ARROW:
        KeyTo(Clamp(static_cast<int64>(Value()) - fKeyIncrement, fMin, fMax));
        return;
      case B_RIGHT_ARROW:
      case B_UP_ARROW:
        KeyTo(Clamp(static_cast<int64>(Value()) + fKeyIncrement, fMin, fMax));
        return;
      case B_HOME:
        KeyTo(fMin);
        return;
      case B_END:
        KeyTo(fMax);
        return;
      default:
        break;
    }
  }
  // Goes straight to BView, past BControl::KeyDown().
  BView::KeyDown(bytes, numBytes);
}

void BSlider::FrameResized(float width, float height) {
  BControl::FrameResized(width, height);
  Invalidate();
}

// The width is the widest of the top row, the limit row and a floor of 2 * 17 + 16 = 50. The
// height is the last row's offset from the top, one less than the number of rows: 52 for the
// 15-pixel text above.
void BSlider::GetPreferredSize(float* width, float* height) {
  Layout l = ComputeLayout();
  float top = 0;
  if (Label() != nullptr) top += std::ceil(StringWidth(Label()));
  const char* update = UpdateText();
  if (update != nullptr) top += std::ceil(StringWidth(update)) + kTextGap;
  float bottom = std::ceil(StringWidth(fMinLabel.c_str())) +
                 std::ceil(StringWidth(fMaxLabel.c_str())) + kTextGap;
  if (width != nullptr) *width = std::max({top, bottom, 2 * kThumbWidth + 16});
  if (height != nullptr) *height = l.limitBaseline - l.ascent + l.textHeight - 1 - Bounds().top;
}

void BSlider::SetValue(int32 value) {
  int32 clamped = std::clamp(value, fMin, fMax);
  if (clamped == Value()) return;
  BControl::SetValue(clamped);
}

void BSlider::SetLabel(const char* label) { BControl::SetLabel(label); }

const char* BSlider::UpdateText() const { return nullptr; }

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel) {
  // The flags remember whether a label was null, which std::string cannot hold, so the getters can
  // return null again.
  fHasMinLabel = minLabel != nullptr;
  fHasMaxLabel = maxLabel != nullptr;
  fMinLabel = minLabel != nullptr ? minLabel : "";
  fMaxLabel = maxLabel != nullptr ? maxLabel : "";
  Invalidate();
}

const char* BSlider::MinLimitLabel() const { return fHasMinLabel ? fMinLabel.c_str() : nullptr; }

const char* BSlider::MaxLimitLabel() const { return fHasMaxLabel ? fMaxLabel.c_str() : nullptr; }

void BSlider::SetHashMarks(hash_mark_location where) {
  fHashMarks = static_cast<hash_mark_location>(where & B_HASH_MARKS_BOTH);
  Invalidate();
}

void BSlider::SetHashMarkCount(int32 count) {
  // Marks, when shown, include both ends.
  fHashMarkCount = count <= 0 ? 0 : std::max(count, 2);
  Invalidate();
}

void BSlider::SetModificationMessage(BMessage* message) {
  // Passing the message already held must do nothing: reset() would delete it and keep the
  // dangling pointer.
  if (message != fModificationMessage.get()) fModificationMessage.reset(message);
}

// At least 1, so that an arrow key cannot stand still or run backwards.
void BSlider::SetKeyIncrementValue(int32 value) { fKeyIncrement = std::max(value, 1); }

void BSlider::GetLimits(int32* minimum, int32* maximum) const {
  if (minimum != nullptr) *minimum = fMin;
  if (maximum != nullptr) *maximum = fMax;
}

void BSlider::SetPosition(float position) {
  if (!(position >= 0)) position = 0;  // NaN too
  if (position > 1) position = 1;
  // Rounds to the nearest step: 0.25 over -50..50 gives -50 + 25 = -25.
  double value = fMin + std::round(position * (static_cast<double>(fMax) - fMin));
  SetValue(Clamp(static_cast<int64>(value), fMin, fMax));
}

float BSlider::Position() const {
  // A single-value range would divide zero by zero.
  if (fMax == fMin) return 0;
  return static_cast<float>((static_cast<double>(Value()) - fMin) /
                            (static_cast<double>(fMax) - fMin));
}

void BSlider::SetBarColor(rgb_color color) {
  fBarColor = color;
  Invalidate();
}

void BSlider::UseFillColor(bool useFill, const rgb_color* color) {
  fUseFill = useFill;
  // The colour is stored even when the fill is turned off; null keeps the earlier one.
  if (color != nullptr) fFillColor = *color;
  Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const {
  // The caller's colour is left untouched while no fill is in use.
  if (color != nullptr && fUseFill) *color = fFillColor;
  return fUseFill;
}
