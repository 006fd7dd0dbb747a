// A colour picker. On true-colour screens it shows four horizontal ramps
// in a 2 px bevel, each a quarter of the height and black to full from
// left to right: grey (sets red, green and blue alike), red, green and
// blue. A ring on the red, green and blue ramps marks the current value.
// A press or drag on a ramp sets that component and invokes, on the press
// and on every move while the button is held; the release sends nothing.
// The value packs the colour as (red << 24) | (green << 16) | (blue << 8).
// It takes no keyboard focus: the mouse is its only input.
#pragma once

#include "interface/Control.h"

enum color_control_layout {
  B_CELLS_4x64 = 4,
  B_CELLS_8x32 = 8,
  B_CELLS_16x16 = 16,
  B_CELLS_32x8 = 32,
  B_CELLS_64x4 = 64
};

class BColorControl : public BControl {
 public:
  BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
                BMessage* message = nullptr, bool useOffscreen = false);
  ~BColorControl() override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void GetPreferredSize(float* width, float* height) override;

  // Sends nothing.
  void SetValue(int32 value) override;
  void SetValue(rgb_color color);
  rgb_color ValueAsColor();

  virtual void SetCellSize(float size);
  float CellSize() const { return fCellSize; }
  virtual void SetLayout(color_control_layout layout);
  color_control_layout Layout() const { return fLayout; }

  // Ramp 0 (grey) to 3 (blue), in the view's coordinates.
  BRect RampFrame(int32 ramp) const;

 private:
  BRect Inside() const;  // within the bevel
  int32 RampAt(BPoint where) const;
  int32 LevelAt(float x) const;
  void SetFromPointer(BPoint where);

  color_control_layout fLayout;
  float fCellSize;
  int32 fTrackedRamp;  // the ramp being dragged, or -1
};
