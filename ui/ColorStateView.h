// The row of sixteen swatches, the colours of colour states 0 to 15. A
// click selects a swatch; the selected one carries a frame of inverted
// pixels. The row invokes its message (if it has one) after every click.
#pragma once

#include "app/Invoker.h"
#include "interface/GraphicsDefs.h"
#include "interface/View.h"

class ColorStateView : public BView, public BInvoker {
 public:
  // The program's starting colours: dead cells black, live ones from green
  // to yellow.
  static const rgb_color DEFAULT_COLORS[16];

  explicit ColorStateView(BPoint where);
  ~ColorStateView() override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void GetPreferredSize(float* width, float* height) override;

  // Indexes wrap into 0 to 15, negative ones too.
  rgb_color Color(int index) const;
  rgb_color Color() const { return Color(fSelection); }
  void SetColor(rgb_color color, int index);
  void SetColor(rgb_color color) { SetColor(color, fSelection); }
  const rgb_color* Colors() const { return fSwatches; }
  int32 Selection() const { return fSelection; }

 private:
  rgb_color fSwatches[16];
  int32 fSelection;
};
