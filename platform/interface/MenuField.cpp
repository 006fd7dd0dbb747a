/*
 * Turns a menu into a labelled control by making it the submenu of the single item in a child menu
 * bar. The constructor builds that chain and picks the first title; mouse and key input on the
 * field both end in the bar's _Open. LayOutBar derives the bar's frame from the divider, and Draw
 * keeps the label left of it. The enabled state is passed on to the menu and the bar.
 */
#include "interface/MenuField.h"

#include "interface/ControlLook.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// What the field shows before anything is marked: the first item a user
// could choose, else the menu's name.
const char* FirstChoice(BMenu* menu) {
  // With a separator, a disabled Small and an enabled Large, this returns Large. The pointer is
  // the item's own string, so it lasts only until that item is renamed or deleted.
  for (int32 i = 0; i < menu->CountItems(); i++) {
    BMenuItem* item = menu->ItemAt(i);
    if (!item->IsSeparator() && item->IsEnabled()) return item->Label();
  }
  return menu->Name() != nullptr ? menu->Name() : "";
}

}  // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fMenu(menu),
      fLabel(label != nullptr ? label : ""),
      fHasLabel(label != nullptr),
      fDivider(label != nullptr ? std::floor(frame.Width() / 2) : 0) {
  SetViewColor(B_TRANSPARENT_COLOR);
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  if (fMenu == nullptr) fMenu = new BMenu(name);
  fBar = new BMenuBar(BRect(0, 0, 10, 10), "_mf_menu_bar_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                      B_ITEMS_IN_ROW, false);
  fBar->_SetPopUpPlacement(true);
  fBar->AddItem(new BMenuItem(fMenu));
  BMenuItem* marked = fMenu->IsLabelFromMarked() ? fMenu->FindMarked() : nullptr;
  // The BMenuItem constructor takes a marked item's label itself, so only the case without one is
  // left to handle here.
  if (marked == nullptr) fBar->ItemAt(0)->SetLabel(FirstChoice(fMenu));
  LayOutBar();
  AddChild(fBar);
}

BMenuField::~BMenuField() = default;  // the bar, a child, deletes the menu

BMenuItem* BMenuField::MenuItem() const { return fBar->ItemAt(0); }

void BMenuField::LayOutBar() {
  BRect bounds = Bounds();
  // A labelled frame 200 wide has its divider at 100, so the bar starts at 101; with divider 0 it
  // starts at the left edge.
  float left = fDivider > 0 ? fDivider + 1 : 0;
  fBar->MoveTo(left, 0);
  // A divider near or past the right edge still leaves a bar 8 wide.
  fBar->ResizeTo(std::max<float>(8, bounds.right - left), bounds.Height());
}

void BMenuField::SetDivider(float xCoordinate) {
  fDivider = std::max<float>(0, std::floor(xCoordinate));
  LayOutBar();
  Invalidate();
}

void BMenuField::SetLabel(const char* label) {
  fHasLabel = label != nullptr;
  fLabel = label != nullptr ? label : "";
  Invalidate();
}

void BMenuField::SetEnabled(bool on) {
  if (fEnabled == on) return;
  fEnabled = on;
  fMenu->SetEnabled(on);
  fBar->SetEnabled(on);
  if (!on && IsFocus()) MakeFocus(false);
  Invalidate();
  fBar->Invalidate();
}

void BMenuField::AttachedToWindow() {
  BView::AttachedToWindow();
  // As tall as the menu font needs.
  font_height fh;
  GetFontHeight(&fh);
  // Ascent 9.3 and descent 2.6 give 10 + 3 + 9 = 22. The field only grows to this; a taller frame
  // is kept.
  float height = std::ceil(fh.ascent) + std::ceil(fh.descent) + 9;
  if (Bounds().Height() < height) ResizeTo(Bounds().Width(), height);
  LayOutBar();
}

void BMenuField::FrameResized(float, float) { LayOutBar(); }

void BMenuField::Draw(BRect) {
  rgb_color base = LowColor();
  SetHighColor(base);
  FillRect(Bounds());
  if (!fHasLabel || fDivider <= 0) return;
  BRect labelFrame(0, 0, fDivider - 4, Bounds().bottom);
  uint32 state = fEnabled ? 0 : ControlLook::kDisabled;
  ControlLook::DrawLabel(this, fLabel.c_str(), labelFrame, base, state, B_ALIGN_LEFT);
}

void BMenuField::MouseDown(BPoint where) {
  if (!fEnabled) return;
  fBar->_Open(0, true, false, ConvertToScreen(where));
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes) {
  if (fEnabled && numBytes == 1 &&
      (bytes[0] == B_SPACE || bytes[0] == B_ENTER || bytes[0] == B_DOWN_ARROW ||
       bytes[0] == B_RIGHT_ARROW)) {
    BPoint where;
    GetMouse(&where, nullptr);
    fBar->_Open(0, false, true, ConvertToScreen(where));
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BMenuField::MakeFocus(bool focus) {
  // Only taking the focus is refused. Giving it up must pass, as SetEnabled(false) clears fEnabled
  // before it calls this.
  if (focus && !fEnabled) return;
  BView::MakeFocus(focus);
  fBar->Invalidate();
}
