// The face of an alert: the icon stripe with the alert's icon and the
// wrapped message text.
#pragma once

#include "interface/View.h"

#include <string>
#include <vector>

class AlertView : public BView {
 public:
  AlertView(BRect frame, int32 type);

  void Draw(BRect updateRect) override;

  void SetText(const char* text) { fText = text != nullptr ? text : ""; }
  const char* Text() const { return fText.c_str(); }
  // Breaks the text into lines no wider than `width`; returns the height
  // they take.
  float WrapText(float width);
  float TextLeft() const;

  static constexpr float kStripeWidth = 30;
  static constexpr float kIconSize = 32;

 private:
  void DrawIcon(BPoint at);

  int32 fType;
  std::string fText;
  std::vector<std::string> fLines;
};
