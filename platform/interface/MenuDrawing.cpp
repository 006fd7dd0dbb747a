// BMenu as a view: laying out the items, drawing them, finding them.
#include "interface/Menu.h"

#include "interface/ControlLook.h"
#include "interface/MenuItem.h"
#include "interface/Window.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kColumnInset = 2;  // edge and gap around a column's items
constexpr float kRowInset = 2;

}  // namespace

void BMenu::AttachedToWindow() {
  BView::AttachedToWindow();
  _Relayout();
}

void BMenu::DetachedFromWindow() { BView::DetachedFromWindow(); }

float BMenu::_ItemHeight() const {
  font_height fh;
  GetFontHeight(&fh);
  // Each part is rounded up by itself: an ascent of 9.3 and a descent of 2.4 give 10 + 3 + 6 = 19.
  return std::ceil(fh.ascent) + std::ceil(fh.descent) + 6;
}

void BMenu::GetPreferredSize(float* width, float* height) {
  bool column = fLayout != B_ITEMS_IN_ROW;
  float w = 0;
  float h = 0;
  for (BMenuItem* item : fItems) {
    float iw = 0;
    float ih = 0;
    item->GetContentSize(this, &iw, &ih, column);
    if (fLayout == B_ITEMS_IN_MATRIX) {
      // A matrix is as large as the frames its items were given, not their contents.
      w = std::max(w, item->Frame().right + 1);
      h = std::max(h, item->Frame().bottom + 1);
    } else if (column) {
      w = std::max(w, iw);
      h += ih;
    } else {
      w += iw;
      h = std::max(h, ih);
    }
  }
  if (fLayout == B_ITEMS_IN_ROW) {
    w += 2 * kRowInset;
    h = std::max(h, _ItemHeight());
  } else if (fLayout == B_ITEMS_IN_COLUMN) {
    w = std::max(w, 40.0F) + 2 * kColumnInset;
    // The minimum gives an empty column some height.
    h = std::max(h, _ItemHeight() / 2) + 2 * kColumnInset;
  }
  // Sizes are summed in pixels, but a BRect's width is one less. Three items 18 high and at most
  // 60 wide make a column of 64 by 58, returned as 63 and 57.
  if (width != nullptr) *width = w - 1;
  if (height != nullptr) *height = h - 1;
}

void BMenu::_Relayout() {
  bool column = fLayout != B_ITEMS_IN_ROW;
  if (fLayout == B_ITEMS_IN_MATRIX) return;
  float width = 0;
  float height = 0;
  GetPreferredSize(&width, &height);
  // Items in a column stretch to a wider view. With a width of 63 they run from 2 to 61, which is
  // 60 pixels.
  width = std::max(width, Bounds().Width());
  float pos = column ? kColumnInset : kRowInset;
  for (BMenuItem* item : fItems) {
    float iw = 0;
    float ih = 0;
    item->GetContentSize(this, &iw, &ih, column);
    if (column) {
      item->fFrame = BRect(kColumnInset, pos, width - kColumnInset, pos + ih - 1);
      pos += ih;
    } else {
      // Titles fill the bar but for its edges.
      item->fFrame = BRect(pos, 1, pos + iw - 1, height - 1);
      pos += iw;
    }
  }
}

void BMenu::ItemChanged() {
  BWindow* window = Window();
  // Without a window there is nothing to lock or redraw, but the frames must still be right.
  if (window == nullptr) {
    _Relayout();
    return;
  }
  BAutolock lock(window);
  _Relayout();
  Invalidate();
}

void BMenu::Draw(BRect) {
  rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
  ControlLook::DrawMenuBackground(this, Bounds(), base, fLayout == B_ITEMS_IN_ROW);
  bool column = fLayout != B_ITEMS_IN_ROW;
  for (int32 i = 0; i < CountItems(); i++) {
    // A highlight of -1 matches no item.
    fItems[i]->DrawItem(this, fItems[i]->Frame(), i == fHighlighted, column);
  }
}

int32 BMenu::_ItemIndexAt(BPoint where) const {
  // Where matrix frames overlap, the first item wins; gaps and edges give -1.
  for (int32 i = 0; i < CountItems(); i++) {
    if (fItems[i]->Frame().Contains(where)) return i;
  }
  return -1;
}

void BMenu::_SetHighlighted(int32 index) {
  if (index < -1 || index >= CountItems()) index = -1;
  // An open menu draws on its own window's thread: change it under its lock.
  BWindow* window = Window();
  if (window == nullptr) {
    fHighlighted = index;
    return;
  }
  BAutolock lock(window);
  if (index == fHighlighted) return;
  // Using the old index is possible because AddItem() and RemoveItem() keep it in step with the
  // list. With nothing lit, the default BRect is invalid and isn't redrawn.
  BRect old = fHighlighted >= 0 ? fItems[fHighlighted]->Frame() : BRect();
  fHighlighted = index;
  if (old.IsValid()) Invalidate(old);
  if (index >= 0) Invalidate(fItems[index]->Frame());
}
