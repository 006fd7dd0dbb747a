/*
 * Draws a fixed-size menu line and ignores requests to enable it, so the item stays disabled after
 * construction.
 */
#include "interface/SeparatorItem.h"

#include "interface/ControlLook.h"
#include "interface/View.h"

// Must name BMenuItem: the override below ignores its argument and would disable nothing.
BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr) { BMenuItem::SetEnabled(false); }

BSeparatorItem::~BSeparatorItem() = default;

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::DrawItem(BView* view, BRect frame, bool, bool) {
  ControlLook::DrawMenuSeparator(view, frame, ui_color(B_MENU_BACKGROUND_COLOR));
}

void BSeparatorItem::GetContentSize(const BView*, float* width, float* height, bool column) const {
  if (width != nullptr) *width = column ? 20 : 8;
  if (height != nullptr) *height = 7;
}
