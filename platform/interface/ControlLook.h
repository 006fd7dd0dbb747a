// How the controls look: one place for the bevels, frames, focus marks and
// label colours, so that every control draws in the same calm grey style
// at any scale.
#pragma once

#include "interface/InterfaceDefs.h"

class BView;

class ControlLook {
 public:
  enum { kPressed = 0x1, kDisabled = 0x2, kFocused = 0x4, kDefault = 0x8, kHighlighted = 0x10 };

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
  // ---- menus ------------------------------------------------------------------------
  // The face of a menu bar (`bar`) or of an open menu, with its edge.
  static void DrawMenuBackground(BView* view, BRect frame, rgb_color base, bool bar);
  // The band behind the highlighted item.
  static void DrawMenuItemBackground(BView* view, BRect frame, rgb_color base, uint32 state);
  // The colour of an item's label and shortcut in the given state.
  static rgb_color MenuLabelColor(rgb_color base, uint32 state);
  // The check mark of a marked item, fitted in `frame`.
  static void DrawMenuMark(BView* view, BRect frame, rgb_color color);
  // A dark line over a light one across `frame`'s middle.
  static void DrawMenuSeparator(BView* view, BRect frame, rgb_color base);
  // The arrow of an item with a submenu (pointing right) or of a menu
  // field (pointing down), centred in `frame`.
  static void DrawSubmenuArrow(BView* view, BRect frame, rgb_color color);
  static void DrawPopUpArrow(BView* view, BRect frame, rgb_color color);
  // A menu field's face: a raised box holding the title and the arrow.
  static void DrawMenuFieldFrame(BView* view, BRect frame, rgb_color base, uint32 state);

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

  // ---- lists and scrolling (ControlLookLists.cpp) ----
  enum arrow_direction { kArrowUp, kArrowDown, kArrowLeft, kArrowRight };
  static rgb_color ListBackgroundColor();
  // kPressed marks the row selected.
  static rgb_color ListRowColor(uint32 state);
  // A list row: its background (when `complete` or selected) and its text
  // on the baseline at `where`.
  static void DrawListItem(BView* view, BRect frame, const char* text, BPoint where, uint32 state,
                           bool complete);
  // A scroll view's border around `bounds`; kFocused colours it. Returns
  // the inside.
  static BRect DrawScrollViewFrame(BView* view, BRect bounds, border_style border, uint32 state);
  // The track behind a scroll bar's thumb.
  static void DrawScrollBarTrack(BView* view, BRect frame, orientation o, uint32 state);
  // A step button at one end of a scroll bar; kPressed while it is held.
  static void DrawScrollArrow(BView* view, BRect frame, arrow_direction direction, uint32 state);
  static void DrawScrollThumb(BView* view, BRect frame, orientation o, uint32 state);

 private:
  // The line round a frame, blue while focused; returns what is inside it.
  static BRect StrokeFrameLine(BView* view, BRect frame, rgb_color base, uint32 state);
};
