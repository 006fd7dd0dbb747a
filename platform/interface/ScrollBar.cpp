/*
 * Links a value within a range to the scroll position of a target view, in both directions.
 * Arrows, track, thumb and wheel all go through SetValue, which clamps, redraws and calls
 * ValueChanged to scroll the target; TargetScrolled takes over a position the target reached by
 * itself. The bar and its target point at each other, and SetTarget keeps both ends in step. The
 * frames of arrows, track and thumb are worked out from Bounds() at each use, so drawing and hit
 * testing agree.
 */
#include "interface/ScrollBar.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWheelSteps = 3;  // small steps per notch of the wheel

// Replaces NaN and both infinities, which would otherwise spread through the later arithmetic.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

uint32 ModeFor(orientation o) {
  return o == B_VERTICAL ? (B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT)
                         : (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
}

}  // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name, ModeFor(direction), B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(nullptr),
      fOrientation(direction == B_HORIZONTAL ? B_HORIZONTAL : B_VERTICAL),
      fValue(0),
      fMin(0),
      fMax(0),
      fSmallStep(1),
      fLargeStep(10),
      fProportion(0),
      fPressed(kNone),
      fGrab(0) {
  SetViewColor(B_TRANSPARENT_COLOR);
  // The range is set while there is no target, so clamping scrolls nothing; SetTarget then takes
  // the value from where the target stands.
  SetRange(min, max);
  SetTarget(target);
}

// Clears the target's pointer to this bar, which would otherwise outlive it.
BScrollBar::~BScrollBar() { SetTarget(nullptr); }

// ---- value ----------------------------------------------------------------------

void BScrollBar::SetValue(float value) {
  // NaN would pass through the clamp and then compare unequal to every value.
  if (std::isnan(value)) return;
  // Both limits are whole numbers, so rounding after the clamp cannot leave the range.
  value = std::round(std::clamp(value, fMin, fMax));
  if (value == fValue) return;
  // Stored before ValueChanged runs: if the scrolling leads back to TargetScrolled, that finds the
  // same value and stops.
  fValue = value;
  Invalidate();
  ValueChanged(value);
}

void BScrollBar::ValueChanged(float value) {
  if (fTarget == nullptr) return;
  // Starts from the present position so that the other axis stays where it is.
  BPoint to = fTarget->Bounds().LeftTop();
  if (fOrientation == B_VERTICAL) {
    to.y = value;
  } else {
    to.x = value;
  }
  fTarget->ScrollTo(to);
}

void BScrollBar::SetRange(float min, float max) {
  min = std::round(Finite(min, 0));
  // A maximum that is not finite, or lies below the minimum, collapses the range to one value: 10
  // and 3 become 10 to 10, which disables the bar.
  max = std::round(Finite(max, min));
  if (max < min) max = min;
  fMin = min;
  fMax = max;
  Invalidate();
  // Fits the old value to the new range: 80 in a range cut to 0 to 50 becomes 50, and the target
  // scrolls along.
  SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const {
  if (min != nullptr) *min = fMin;
  if (max != nullptr) *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep) {
  fSmallStep = std::max(0.0F, Finite(smallStep, 1));
  fLargeStep = std::max(0.0F, Finite(largeStep, 10));
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const {
  if (smallStep != nullptr) *smallStep = fSmallStep;
  if (largeStep != nullptr) *largeStep = fLargeStep;
}

void BScrollBar::SetProportion(float proportion) {
  proportion = std::clamp(Finite(proportion, 0), 0.0F, 1.0F);
  if (proportion == fProportion) return;
  fProportion = proportion;
  Invalidate();
}

void BScrollBar::SetTarget(BView* target) {
  if (target == fTarget) return;
  BScrollBar** slot = nullptr;
  if (fTarget != nullptr) {
    slot = fOrientation == B_VERTICAL ? &fTarget->fVerticalBar : &fTarget->fHorizontalBar;
    // Cleared only if it still names this bar, as another bar may have taken the place.
    if (*slot == this) *slot = nullptr;
  }
  fTarget = target;
  if (target == nullptr) return;
  slot = fOrientation == B_VERTICAL ? &target->fVerticalBar : &target->fHorizontalBar;
  // A view has one bar for each direction. The bar being replaced loses its target, so it can no
  // longer scroll this view.
  if (*slot != nullptr && *slot != this) (*slot)->fTarget = nullptr;
  *slot = this;
  TargetScrolled();
}

void BScrollBar::TargetScrolled() {
  // The target moved by itself: show where it is without moving it again.
  if (fTarget == nullptr) return;
  BPoint at = fTarget->Bounds().LeftTop();
  float value = fOrientation == B_VERTICAL ? at.y : at.x;
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

void BScrollBar::ScrollByWheel(float delta) {
  // With a small step of 10, one notch moves the value by 30; SetValue stops it at the ends.
  SetValue(fValue + Finite(delta, 0) * kWheelSteps * fSmallStep);
}

// ---- geometry -----------------------------------------------------------------------

float BScrollBar::Length() const {
  // The edges are inclusive, so bounds from 0 to 99 are 100 long.
  return (fOrientation == B_VERTICAL ? Bounds().Height() : Bounds().Width()) + 1;
}

float BScrollBar::Thickness() const {
  return (fOrientation == B_VERTICAL ? Bounds().Width() : Bounds().Height()) + 1;
}

BRect BScrollBar::ArrowFrame(bool forward) const {
  BRect b = Bounds();
  // Arrows are as long as the bar is thick, but never more than half its length. A bar 15 thick
  // and 20 long gets two arrows of 10 and an empty track.
  float size = std::floor(std::min(Thickness(), Length() / 2));
  if (fOrientation == B_VERTICAL) {
    return forward ? BRect(b.left, b.bottom - size + 1, b.right, b.bottom)
                   : BRect(b.left, b.top, b.right, b.top + size - 1);
  }
  return forward ? BRect(b.right - size + 1, b.top, b.right, b.bottom)
                 : BRect(b.left, b.top, b.left + size - 1, b.bottom);
}

BRect BScrollBar::TrackFrame() const {
  BRect back = ArrowFrame(false);
  BRect forward = ArrowFrame(true);
  BRect b = Bounds();
  if (fOrientation == B_VERTICAL) return BRect(b.left, back.bottom + 1, b.right, forward.top - 1);
  return BRect(back.right + 1, b.top, forward.left - 1, b.bottom);
}

BRect BScrollBar::ThumbFrame() const {
  BRect track = TrackFrame();
  // With no room between the arrows there is no thumb, and PartAt then reports nothing there.
  if (!track.IsValid()) return BRect();
  float trackLength = fOrientation == B_VERTICAL ? track.Height() + 1 : track.Width() + 1;
  float range = fMax - fMin;
  // The thumb stays at least as long as the bar is thick, unless the track itself is shorter.
  float shortest = std::min(Thickness(), trackLength);
  float length =
      range > 0 ? std::max(shortest, std::floor(trackLength * fProportion)) : trackLength;
  length = std::min(length, trackLength);
  // For a vertical bar 15 thick and 200 long the track runs from 15 to 184. A proportion of 0.25
  // gives a thumb of 42, leaving 128 to move in; value 50 of 0 to 100 starts it 64 down, at 79.
  float start = range > 0 ? std::round((fValue - fMin) / range * (trackLength - length)) : 0;
  if (fOrientation == B_VERTICAL) {
    return BRect(track.left, track.top + start, track.right, track.top + start + length - 1);
  }
  return BRect(track.left + start, track.top, track.left + start + length - 1, track.bottom);
}

float BScrollBar::ValueForThumbAt(float start) const {
  BRect track = TrackFrame();
  BRect thumb = ThumbFrame();
  float trackStart = fOrientation == B_VERTICAL ? track.top : track.left;
  float room =
      fOrientation == B_VERTICAL ? track.Height() - thumb.Height() : track.Width() - thumb.Width();
  // A thumb that fills the track has nowhere to go; returning here also avoids dividing by zero.
  if (room <= 0) return fMin;
  // The reverse of ThumbFrame: in its example a start of 79 gives (79 - 15) / 128 = 0.5, hence 50.
  // The clamp covers a pointer dragged beyond the track.
  float fraction = std::clamp((start - trackStart) / room, 0.0F, 1.0F);
  return fMin + fraction * (fMax - fMin);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const {
  if (!Bounds().Contains(where)) return kNone;
  if (ArrowFrame(false).Contains(where)) return kArrowBack;
  if (ArrowFrame(true).Contains(where)) return kArrowForward;
  BRect thumb = ThumbFrame();
  if (!thumb.IsValid()) return kNone;
  if (thumb.Contains(where)) return kThumb;
  // What remains is track; the side of the thumb's start decides the direction.
  return Along(where) < Along(thumb.LeftTop()) ? kTrackBack : kTrackForward;
}

// ---- drawing and input -------------------------------------------------------------------

void BScrollBar::Draw(BRect) {
  bool usable = fMax > fMin;
  uint32 off = usable ? 0 : ControlLook::kDisabled;
  bool vertical = fOrientation == B_VERTICAL;
  ControlLook::DrawScrollBarTrack(this, TrackFrame(), fOrientation, off);
  auto arrow = [&](bool forward, Part part) {
    uint32 state = off | (fPressed == part ? ControlLook::kPressed : 0);
    ControlLook::arrow_direction d =
        vertical ? (forward ? ControlLook::kArrowDown : ControlLook::kArrowUp)
                 : (forward ? ControlLook::kArrowRight : ControlLook::kArrowLeft);
    ControlLook::DrawScrollArrow(this, ArrowFrame(forward), d, state);
  };
  arrow(false, kArrowBack);
  arrow(true, kArrowForward);
  // An empty range shows no thumb, and its arrows and track are drawn disabled.
  if (usable) ControlLook::DrawScrollThumb(this, ThumbFrame(), fOrientation, 0);
}

// The arrows move by a small step, the track by a large one; the thumb
// moves only as it is dragged.
void BScrollBar::Press(Part part) {
  if (part == kNone || part == kThumb) return;
  const float step = part == kArrowBack || part == kArrowForward ? fSmallStep : fLargeStep;
  const bool back = part == kArrowBack || part == kTrackBack;
  // SetValue clamps, so 95 plus a step of 10 stops at a maximum of 100.
  SetValue(back ? fValue - step : fValue + step);
}

void BScrollBar::MouseDown(BPoint where) {
  if (fMax <= fMin) return;
  fPressed = PartAt(where);
  if (fPressed == kNone) return;
  // Remembers how far into the thumb it was gripped, so it does not jump to the pointer. Pressed
  // at 90 with the thumb at 79, fGrab is 11, and a move to 100 puts the start at 89.
  if (fPressed == kThumb) fGrab = Along(where) - Along(ThumbFrame().LeftTop());
  Press(fPressed);
  Invalidate();
  // Keeps pointer events coming while the button is held, even outside the bar, so a drag can go
  // on and MouseUp arrives to end it.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*) {
  if (fPressed == kThumb) SetValue(ValueForThumbAt(Along(where) - fGrab));
}

void BScrollBar::MouseUp(BPoint where) {
  // Takes the release position too, in case the pointer moved after the last MouseMoved.
  if (fPressed == kThumb) SetValue(ValueForThumbAt(Along(where) - fGrab));
  if (fPressed != kNone) Invalidate();
  fPressed = kNone;
}

void BScrollBar::FrameResized(float, float) { Invalidate(); }

void BScrollBar::MessageReceived(BMessage* message) {
  if (message->what == B_MOUSE_WHEEL_CHANGED) {
    float dx = 0;
    float dy = 0;
    message->FindFloat("be:wheel_delta_x", &dx);
    message->FindFloat("be:wheel_delta_y", &dy);
    // A horizontal bar prefers the sideways delta but falls back to the vertical one, so an
    // ordinary wheel moves it too.
    ScrollByWheel(fOrientation == B_VERTICAL || dx == 0 ? dy : dx);
    return;
  }
  BView::MessageReceived(message);
}
