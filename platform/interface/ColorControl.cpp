/*
 * Shows a colour as four ramps and lets the mouse set its components. A press picks a ramp, which
 * stays in fTrackedRamp until release; SetFromPointer then turns the pointer's x into a level,
 * changes that component of the current value and stores the result. Colours are kept packed in
 * the BControl value, and ValueAsColor unpacks them for drawing and editing. Layout and cell size
 * decide only the view's preferred size.
 */
#include "interface/ColorControl.h"

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBevel = 2;
constexpr int32 kRamps = 4;  // grey, red, green, blue

// A value outside the enum, such as a cast integer, becomes 32x8. GetPreferredSize divides by the
// layout, so zero must not get through.
color_control_layout Checked(color_control_layout layout) {
  switch (layout) {
    case B_CELLS_4x64:
    case B_CELLS_8x32:
    case B_CELLS_16x16:
    case B_CELLS_32x8:
    case B_CELLS_64x4:
      return layout;
  }
  return B_CELLS_32x8;
}

float CheckedCell(float size) {
  // Written as a negated test because any comparison with NaN is false. Results are whole numbers
  // from 1 to 64.
  if (!(size >= 1)) return 1;  // NaN too
  return std::min(std::floor(size), 64.0F);
}

rgb_color RampColor(int32 ramp, uint8 level) {
  switch (ramp) {
    case 0:
      return make_color(level, level, level);
    case 1:
      return make_color(level, 0, 0);
    case 2:
      return make_color(0, level, 0);
    default:
      return make_color(0, 0, level);
  }
}

}  // namespace

BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool)
    : BControl(BRect(leftTop.x, leftTop.y, leftTop.x + 1, leftTop.y + 1), name, nullptr, message,
               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fLayout(Checked(layout)),
      fCellSize(CheckedCell(cellSize)),
      fTrackedRamp(-1) {
  // The frame passed to BControl is a placeholder. The real size depends on fLayout and fCellSize,
  // which are set by now.
  ResizeToPreferred();
}

BColorControl::~BColorControl() = default;

void BColorControl::GetPreferredSize(float* width, float* height) {
  float columns = static_cast<float>(fLayout);
  float rows = 256.0F / columns;
  // BRect sizes are one less than the pixel count, hence the - 1. 32 columns of cell size 8 give
  // 256 + 4 - 1 = 259, which leaves 256 pixels inside the bevel, one for each level.
  if (width != nullptr) *width = columns * fCellSize + 2 * kBevel - 1;
  if (height != nullptr) *height = rows * fCellSize + 2 * kBevel - 1;
}

BRect BColorControl::Inside() const { return Bounds().InsetByCopy(kBevel, kBevel); }

BRect BColorControl::RampFrame(int32 ramp) const {
  BRect in = Inside();
  float h = (in.Height() + 1) / kRamps;
  // Each ramp ends one pixel above the next one's top, even when the height does not divide by
  // four: 66 pixels give tops at 0, 16, 33 and 49.
  float top = in.top + std::floor(ramp * h);
  float bottom = in.top + std::floor((ramp + 1) * h) - 1;
  return BRect(in.left, top, in.right, bottom);
}

// Points above or below the ramps count as the first or last one, so a press on the bevel still
// picks a ramp.
int32 BColorControl::RampAt(BPoint where) const {
  BRect in = Inside();
  if (where.y < in.top) return 0;
  for (int32 i = 0; i < kRamps; i++) {
    if (where.y <= RampFrame(i).bottom) return i;
  }
  return kRamps - 1;
}

int32 BColorControl::LevelAt(float x) const {
  BRect in = Inside();
  // Avoids a division by zero in a view too narrow to hold a ramp.
  if (in.Width() <= 0) return 255;
  float level = std::round((x - in.left) * 255.0F / in.Width());
  // clamp lets NaN through, and casting NaN to an integer is undefined.
  if (std::isnan(level)) return 0;
  return static_cast<int32>(std::clamp(level, 0.0F, 255.0F));
}

void BColorControl::Draw(BRect) {
  uint32 state = 0;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  rgb_color base = LowColor();
  BRect in = ControlLook::DrawColorBevel(this, Bounds(), base, state);
  PushState();
  SetDrawingMode(B_OP_COPY);
  SetPenSize(1);
  // At least 1, since the level of each column is divided by it.
  float span = std::max(in.Width(), 1.0F);
  for (int32 ramp = 0; ramp < kRamps; ramp++) {
    BRect r = RampFrame(ramp);
    for (float x = r.left; x <= r.right; x++) {
      auto level = static_cast<uint8>(std::lround((x - r.left) * 255.0F / span));
      rgb_color c = RampColor(ramp, level);
      if (!IsEnabled()) c = tint_color(c, B_LIGHTEN_1_TINT);
      SetHighColor(c);
      StrokeLine(BPoint(x, r.top), BPoint(x, r.bottom));
    }
  }
  PopState();
  // Rings on the red, green and blue ramps at the current levels.
  rgb_color c = ValueAsColor();
  uint8 levels[kRamps] = {0, c.red, c.green, c.blue};
  // Keeps a ring at level 0 or 255 from spilling over the bevel.
  BRegion clip(in);
  ConstrainClippingRegion(&clip);
  // Starts at 1 because grey has no ring; levels[0] only fills the slot.
  for (int32 ramp = 1; ramp < kRamps; ramp++) {
    BRect r = RampFrame(ramp);
    float radius = std::max(std::floor((r.Height() + 1) / 2) - 2, 2.0F);
    // Reverses the column formula above. With a span of 255, level 128 sits 128 pixels from the
    // left edge.
    BPoint center(std::round(r.left + levels[ramp] * span / 255.0F),
                  std::floor(r.top + (r.Height() + 1) / 2));
    ControlLook::DrawColorMarker(this, center, radius, state);
  }
  ConstrainClippingRegion(nullptr);
}

void BColorControl::SetFromPointer(BPoint where) {
  // Starts from the current colour, so the components the ramp does not control keep their levels.
  rgb_color c = ValueAsColor();
  auto level = static_cast<uint8>(LevelAt(where.x));
  switch (fTrackedRamp) {
    case 0:
      c.red = c.green = c.blue = level;
      break;
    case 1:
      c.red = level;
      break;
    case 2:
      c.green = level;
      break;
    default:
      c.blue = level;
      break;
  }
  SetValue(c);
}

void BColorControl::MouseDown(BPoint where) {
  if (!IsEnabled()) return;
  SetTracking(true);
  SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
  // The ramp pressed stays the one that follows the pointer.
  fTrackedRamp = RampAt(where);
  SetFromPointer(where);
  Invoke();
}

void BColorControl::MouseMoved(BPoint where, uint32, const BMessage*) {
  // Only x matters from here on, so dragging onto another ramp keeps changing the first one.
  if (!IsTracking() || fTrackedRamp < 0) return;
  SetFromPointer(where);
  Invoke();
}

void BColorControl::MouseUp(BPoint) {
  SetTracking(false);
  fTrackedRamp = -1;
}

void BColorControl::SetValue(int32 value) { BControl::SetValue(value); }

// Goes through the virtual SetValue(int32), so an override of that sees colours too. The shifts
// are unsigned because a red of 128 or more fills the top bit: (255, 128, 0) packs to 0xFF800000,
// a negative int32.
void BColorControl::SetValue(rgb_color color) {
  SetValue(static_cast<int32>((static_cast<uint32>(color.red) << 24) |
                              (static_cast<uint32>(color.green) << 16) |
                              (static_cast<uint32>(color.blue) << 8)));
}

// The low byte of the value is ignored, and the colour comes back opaque.
rgb_color BColorControl::ValueAsColor() {
  auto v = static_cast<uint32>(Value());
  return make_color(static_cast<uint8>(v >> 24), static_cast<uint8>(v >> 16),
                    static_cast<uint8>(v >> 8), 255);
}

void BColorControl::SetCellSize(float size) {
  fCellSize = CheckedCell(size);
  ResizeToPreferred();
  Invalidate();
}

void BColorControl::SetLayout(color_control_layout layout) {
  fLayout = Checked(layout);
  ResizeToPreferred();
  Invalidate();
}
