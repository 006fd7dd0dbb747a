// A bar that fills from left to right as work is done.
#pragma once

#include "interface/View.h"

class ProgressView : public BView {
 public:
  explicit ProgressView(BRect frame);

  void SetProgress(float part);  // 0 to 1
  float Progress() const { return fPart; }
  void Draw(BRect updateRect) override;

 private:
  float fPart = 0;
};
