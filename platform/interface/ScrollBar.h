// A bar that scrolls its target view: step buttons at both ends, a thumb
// that can be dragged, and a track that pages when clicked. The value is
// the target's scroll position along the bar; ValueChanged() moves the
// target there.
#pragma once

#include "interface/View.h"

inline constexpr float B_V_SCROLL_BAR_WIDTH = 14;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14;

class BScrollBar : public BView {
 public:
  // The frame's thickness should be B_V_SCROLL_BAR_WIDTH (or the height
  // B_H_SCROLL_BAR_HEIGHT).
  BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
             orientation direction);
  ~BScrollBar() override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void FrameResized(float newWidth, float newHeight) override;
  void MessageReceived(BMessage* message) override;
  // Scrolls the target to `value`.
  virtual void ValueChanged(float value);

  // Clamped to the range; calls ValueChanged() when it changes.
  void SetValue(float value);
  float Value() const { return fValue; }
  // The value is kept inside the new range.
  void SetRange(float min, float max);
  void GetRange(float* min, float* max) const;
  void SetSteps(float smallStep, float largeStep);
  void GetSteps(float* smallStep, float* largeStep) const;
  // The visible part of the whole, 0 to 1: the thumb's share of the track.
  void SetProportion(float proportion);
  float Proportion() const { return fProportion; }
  void SetTarget(BView* target);
  BView* Target() const { return fTarget; }
  orientation Orientation() const { return fOrientation; }

  // A wheel turned by `delta` notches (positive: down or right).
  void ScrollByWheel(float delta);

 private:
  friend class BView;

  enum Part { kNone, kArrowBack, kArrowForward, kTrackBack, kTrackForward, kThumb };

  float Length() const;  // along the bar
  float Thickness() const;
  BRect ArrowFrame(bool forward) const;
  BRect TrackFrame() const;
  BRect ThumbFrame() const;
  Part PartAt(BPoint where) const;
  float Along(BPoint p) const { return fOrientation == B_VERTICAL ? p.y : p.x; }
  void Press(Part part);
  void TargetScrolled();
  float ValueForThumbAt(float start) const;

  BView* fTarget;
  orientation fOrientation;
  float fValue;
  float fMin;
  float fMax;
  float fSmallStep;
  float fLargeStep;
  float fProportion;
  Part fPressed;
  float fGrab;  // the pointer's distance from the thumb's start, while dragging
};
