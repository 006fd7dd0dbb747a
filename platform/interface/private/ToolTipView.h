// What a tooltip's window shows: one line of text on the tooltip colour in a
// thin frame. The window is made to the size PreferredSize gives.
#pragma once

#include "interface/View.h"

#include <string>

class ToolTipView : public BView {
 public:
  static constexpr const char* kName = "tool tip";

  ToolTipView(BRect frame, const char* text);
  ~ToolTipView() override;

  void Draw(BRect updateRect) override;

  const char* Text() const { return fText.c_str(); }
  // The frame size that holds `text` in the plain font.
  static BPoint PreferredSize(const char* text);

 private:
  std::string fText;
};
