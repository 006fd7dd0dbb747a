// A line between groups of items; never enabled, never invoked.
#pragma once

#include "interface/MenuItem.h"

class BSeparatorItem : public BMenuItem {
 public:
  BSeparatorItem();
  ~BSeparatorItem() override;

  void SetEnabled(bool enabled) override;
  void DrawItem(BView* view, BRect frame, bool highlighted, bool column) override;
  void GetContentSize(const BView* view, float* width, float* height, bool column) const override;
  bool IsSeparator() const override { return true; }
};
