/*
 * Keeps a row's size usable for layout: non-finite or too small values are replaced by a minimum,
 * and Update() derives the size from the owner and font.
 */
#include "interface/ListItem.h"

#include "interface/Font.h"
#include "interface/View.h"

#include <cmath>

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fWidth(0),
      fHeight(0),
      fLevel(outlineLevel),
      fSelected(false),
      fEnabled(true),
      fExpanded(expanded) {}

BListItem::~BListItem() = default;

void BListItem::SetHeight(float height) {
  // A row is at least one pixel, whatever it is told.
  fHeight = std::isfinite(height) ? std::fmax(1.0F, height) : 1.0F;
}

void BListItem::SetWidth(float width) {
  fWidth = std::isfinite(width) ? std::fmax(0.0F, width) : 0.0F;
}

// A null owner leaves the width alone, a null font the height. Rounding up keeps fractional font
// heights from clipping text.
void BListItem::Update(BView* owner, const BFont* font) {
  if (owner != nullptr) SetWidth(owner->Bounds().Width());
  if (font == nullptr) return;
  font_height fh;
  font->GetHeight(&fh);
  SetHeight(std::ceil(fh.ascent + fh.descent + fh.leading));
}
