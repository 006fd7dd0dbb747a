/*
 * Draws a row of sixteen colour swatches and lets a click pick one. The stored colours and the
 * selection are the shared state: a click or a colour change alters them and invalidates the
 * swatches concerned, and Draw later paints from them. Storing a colour sends no message, whereas
 * a click may.
 */
#include "ui/ColorStateView.h"

#include <cmath>

namespace {

const BRect FRAME_COLOR_STATE(0, 0, 255, 15);
// Swatch 0; swatch i lies 16 * i to the right, after a one-pixel gap.
const BRect CELL_RECT(1, 1, 15, 15);

// The remainder keeps the sign of the index, so 16 is added before the second one: -1 stays -1,
// then becomes 15, and 17 gives 1.
int Wrap(int index) { return ((index % 16) + 16) % 16; }

BRect SwatchRect(int index) { return CELL_RECT.OffsetByCopy(16.0f * index, 0); }

}  // namespace

const rgb_color ColorStateView::DEFAULT_COLORS[16] = {
    {0, 0, 0, 255},     {16, 255, 0, 255},  {32, 255, 0, 255},  {48, 255, 0, 255},
    {64, 255, 0, 255},  {80, 255, 0, 255},  {96, 255, 0, 255},  {112, 255, 0, 255},
    {128, 255, 0, 255}, {144, 255, 0, 255}, {160, 255, 0, 255}, {176, 255, 0, 255},
    {192, 255, 0, 255}, {208, 255, 0, 255}, {224, 255, 0, 255}, {240, 255, 0, 255},
};

ColorStateView::ColorStateView(BPoint where)
    : BView(FRAME_COLOR_STATE.OffsetByCopy(where.x, where.y), "color state view",
            B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      BInvoker(),
      fSelection(0) {
  SetViewColor(192, 192, 192, 255);
  for (int i = 0; i < 16; i++)
    fSwatches[i] = DEFAULT_COLORS[i];
}

ColorStateView::~ColorStateView() = default;

void ColorStateView::Draw(BRect updateRect) {
  SetDrawingMode(B_OP_COPY);
  for (int i = 0; i < 16; i++) {
    const BRect r = SwatchRect(i) & updateRect;
    if (!r.IsValid()) continue;
    SetHighColor(fSwatches[i]);
    FillRect(r, B_SOLID_HIGH);
  }
  // Comes after the fills, which would cover the frame. For swatch 0, at 1 to 15, the frame runs
  // from 2 to 14.
  SetDrawingMode(B_OP_INVERT);
  StrokeRect(SwatchRect(fSelection).InsetByCopy(1, 1), B_SOLID_HIGH);
  SetDrawingMode(B_OP_COPY);
}

void ColorStateView::MouseDown(BPoint where) {
  Invalidate(SwatchRect(fSelection));
  // With its gap a swatch takes 16 pixels: x = 40 gives 2.5, cut to swatch 2.
  fSelection = Wrap(static_cast<int>(std::fmod(std::trunc(where.x * 0.0625f), 16.0f)));
  Invalidate(SwatchRect(fSelection));
  // Only while "Synchronize" is on does the row have a message to send.
  if (Message() != nullptr) Invoke();
}

void ColorStateView::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = FRAME_COLOR_STATE.Width();
  if (height != nullptr) *height = FRAME_COLOR_STATE.Height();
}

rgb_color ColorStateView::Color(int index) const { return fSwatches[Wrap(index)]; }

void ColorStateView::SetColor(rgb_color color, int index) {
  const int i = Wrap(index);
  fSwatches[i] = color;
  Invalidate(SwatchRect(i));
}
