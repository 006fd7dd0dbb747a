// How the controls look: one place for the bevels, frames, focus marks and
// label colours, so that every control draws in the same calm grey style
// at any scale.
#pragma once

#include "interface/InterfaceDefs.h"

class BView;

class ControlLook {
 public:
  enum {
    kPressed = 0x1,
    kDisabled = 0x2,
    kFocused = 0x4,
    kDefault = 0x8
  };

  // A raised (or, pressed, sunken) button face filling `frame`.
  static void DrawButton(BView* view, BRect frame, rgb_color base, uint32 state);
  // A sunken frame for text fields, lists and boxes; returns the inside.
  static BRect DrawSunkenFrame(BView* view, BRect frame, rgb_color base, uint32 state);
  // The keyboard focus: a line under the label from x0 to x1.
  static void DrawFocusLine(BView* view, float x0, float x1, float y);
  // Text centred in `frame`, faded when disabled.
  static void DrawLabel(BView* view, const char* label, BRect frame, rgb_color base, uint32 state,
                        alignment align = B_ALIGN_CENTER);
  static rgb_color LabelColor(rgb_color base, uint32 state);
  // The baseline that centres the view's font vertically in `frame`.
  static float Baseline(BView* view, BRect frame);

  // A check box's sunken white box filling `frame`; pressed, it darkens.
  static void DrawCheckBox(BView* view, BRect frame, rgb_color base, uint32 state);
  // The tick inside a check box's `frame`.
  static void DrawCheckMark(BView* view, BRect frame, rgb_color base, uint32 state);
  // A slider's sunken groove; the part left of `fillEnd` takes `fill` if
  // `useFill` holds.
  static void DrawSliderBar(BView* view, BRect frame, rgb_color base, rgb_color bar, bool useFill,
                            rgb_color fill, float fillEnd, uint32 state);
  // `count` ticks spread from `x0` to `x1`, each from `top` to `bottom`.
  static void DrawHashMarks(BView* view, float x0, float x1, int32 count, float top, float bottom,
                            rgb_color base, uint32 state);
  // A raised rectangular knob; focused, it carries a mark in its middle.
  static void DrawSliderThumb(BView* view, BRect frame, rgb_color base, uint32 state);
  // A pointer under a slider's bar, its tip at the top of `frame`.
  static void DrawSliderTriangle(BView* view, BRect frame, rgb_color base, uint32 state);
  // The colour control's 2 px sunken bevel around `frame`; returns the inside.
  static BRect DrawColorBevel(BView* view, BRect frame, rgb_color base, uint32 state);
  // The ring that marks a level on a colour ramp, centred at `center`.
  static void DrawColorMarker(BView* view, BPoint center, float radius, uint32 state);
};
