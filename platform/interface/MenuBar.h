// A row of menu titles, as wide as its parent, that open their menus on
// a click; it registers the shortcuts of every item with its window.
#pragma once

#include "interface/Menu.h"

class BMenuBar : public BMenu {
 public:
  // Where a menu field's title text starts.
  static constexpr float kFieldTextInset = 6;

  BMenuBar(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
           menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
  ~BMenuBar() override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;

  // Opens the title at `index`: by a press at `screen` (`pressed`) or, open
  // until a click, from the keyboard; with the first enabled item (or, in a
  // field, the marked one) lit when `select`.
  void _Open(int32 index, bool pressed, bool select, BPoint screen);
  // A menu field's bar: the menu opens with its marked item over the bar.
  void _SetPopUpPlacement(bool flag) { fPopUpPlacement = flag; }
  bool _PopUpPlacement() const { return fPopUpPlacement; }

 private:
  void StartTracking(int32 index, bool pressed, bool select, BPoint screen);
  // Closes this bar's open menus when it leaves its window.
  void EndTracking();

  bool fPopUpPlacement = false;
};
