/*
 * Builds and edits a tree of menus, in which each menu reaches its parent through the item that
 * holds it. Changes to the list of items are made under the lock of the menu's own window, then
 * ItemChanged() lays out and redraws. Shortcuts belong to a window that the top menu of the tree
 * remembers, found by climbing the parents and locked separately. Marks can clear one another in
 * radio mode and pass their label up to the parent item.
 */
#include "interface/Menu.h"

#include "app/Looper.h"
#include "interface/ControlLook.h"
#include "interface/MenuItem.h"
#include "interface/SeparatorItem.h"
#include "interface/Window.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLayout(layout) {
  SetViewColor(B_TRANSPARENT_COLOR);
  SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
  _Relayout();
}

BMenu::~BMenu() {
  // Shortcuts go first, while the items exist and the link to the parent, which ShortcutWindow()
  // climbs, is still in place.
  if (BWindow* window = ShortcutWindow()) {
    BAutolock lock(window);
    for (BMenuItem* item : fItems)
      item->RegisterShortcuts(window, false);
  }
  fShortcutsIn = nullptr;
  // The parent item would otherwise keep a pointer to a deleted menu.
  if (fSuperitem != nullptr) fSuperitem->fSubmenu = nullptr;
  for (BMenuItem* item : fItems) {
    item->fMenu = nullptr;
    delete item;
  }
}

// ---- items -----------------------------------------------------------------------------

bool BMenu::AddItem(BMenuItem* item) { return AddItem(item, CountItems()); }

bool BMenu::AddItem(BMenuItem* item, int32 index) {
  // An item can be in one menu only, and an index equal to the count appends. After a refusal the
  // item is still the caller's.
  if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems()) return false;
  // A menu inside itself would never end.
  for (const BMenu* m = this; m != nullptr; m = m->Supermenu()) {
    if (m == item->Submenu()) return false;
  }
  {
    // An open menu draws on its own window's thread.
    BAutolock lock(static_cast<BLooper*>(Window()));
    item->fMenu = this;
    fItems.insert(fItems.begin() + index, item);
    // Keeps the same item lit: with 2 lit, an insertion at 1 makes it 3.
    if (fHighlighted >= index) fHighlighted++;
    if (item->IsMarked()) _ItemMarked(item);
    ItemChanged();
  }
  // The lock taken above is released by now; the parent item lies in another menu, which may be in
  // another window.
  if (item->IsMarked()) ApplyLabelFromMarked();
  if (BWindow* window = ShortcutWindow()) {
    BAutolock lock(window);
    item->RegisterShortcuts(window, true);
  }
  return true;
}

bool BMenu::AddItem(BMenuItem* item, BRect frame) {
  if (fLayout != B_ITEMS_IN_MATRIX || !AddItem(item)) return false;
  // The frame is set after adding and stays, since _Relayout() leaves a matrix alone.
  item->fFrame = frame;
  ItemChanged();
  return true;
}

bool BMenu::AddItem(BMenu* submenu) {
  if (submenu == nullptr || submenu->fSuperitem != nullptr) return false;
  auto* item = new BMenuItem(submenu);
  if (AddItem(item)) return true;
  // Both links are cut before the wrapper is deleted; an item owns its submenu and would take the
  // caller's menu with it.
  item->fSubmenu = nullptr;
  submenu->fSuperitem = nullptr;
  delete item;
  return false;
}

bool BMenu::AddSeparatorItem() { return AddItem(new BSeparatorItem()); }

// Hands the item back to the caller, who owns it from then on.
BMenuItem* BMenu::RemoveItem(int32 index) {
  if (index < 0 || index >= CountItems()) return nullptr;
  BMenuItem* item = fItems[index];
  if (BWindow* window = ShortcutWindow()) {
    BAutolock lock(window);
    item->RegisterShortcuts(window, false);
  }
  BAutolock lock(static_cast<BLooper*>(Window()));
  fItems.erase(fItems.begin() + index);
  item->fMenu = nullptr;
  if (fHighlighted == index) fHighlighted = -1;
  // The rows below move up: with 3 lit, removing 1 makes it 2. After the lit item itself is
  // removed, -1 stays -1.
  if (fHighlighted > index) fHighlighted--;
  ItemChanged();
  return item;
}

bool BMenu::RemoveItem(BMenuItem* item) { return RemoveItem(IndexOf(item)) != nullptr; }

BMenuItem* BMenu::ItemAt(int32 index) const {
  return index >= 0 && index < CountItems() ? fItems[index] : nullptr;
}

int32 BMenu::CountItems() const { return static_cast<int32>(fItems.size()); }

int32 BMenu::IndexOf(BMenuItem* item) const {
  auto it = std::find(fItems.begin(), fItems.end(), item);
  return it == fItems.end() ? -1 : static_cast<int32>(it - fItems.begin());
}

// Searches depth first: an item's whole submenu comes before the next item. The label must match
// exactly, case included.
BMenuItem* BMenu::FindItem(const char* label) const {
  if (label == nullptr) return nullptr;
  for (BMenuItem* item : fItems) {
    if (std::strcmp(item->Label(), label) == 0) return item;
    if (item->Submenu() != nullptr) {
      if (BMenuItem* found = item->Submenu()->FindItem(label)) return found;
    }
  }
  return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const {
  for (BMenuItem* item : fItems) {
    // Items without a message never match, whatever command is asked for.
    if (item->Message() != nullptr && item->Command() == command) return item;
    if (item->Submenu() != nullptr) {
      if (BMenuItem* found = item->Submenu()->FindItem(command)) return found;
    }
  }
  return nullptr;
}

BMenuItem* BMenu::FindMarked() const {
  for (BMenuItem* item : fItems) {
    if (item->IsMarked()) return item;
  }
  return nullptr;
}

// ---- settings --------------------------------------------------------------------------

status_t BMenu::SetTargetForItems(BHandler* target) {
  for (BMenuItem* item : fItems) {
    status_t status = item->SetTarget(target);
    if (status != B_OK) return status;
  }
  return B_OK;
}

status_t BMenu::SetTargetForItems(BMessenger messenger) {
  for (BMenuItem* item : fItems) {
    status_t status = item->SetTarget(messenger);
    if (status != B_OK) return status;
  }
  return B_OK;
}

void BMenu::SetEnabled(bool enabled) {
  if (fEnabled == enabled) return;
  {
    BAutolock lock(static_cast<BLooper*>(Window()));
    fEnabled = enabled;
  }
  if (fSuperitem != nullptr) fSuperitem->SetEnabled(enabled);
  ItemChanged();
}

// A menu is enabled only when all menus above it are too.
bool BMenu::IsEnabled() const {
  if (!fEnabled) return false;
  const BMenu* super = Supermenu();
  return super == nullptr || super->IsEnabled();
}

void BMenu::SetRadioMode(bool flag) {
  fRadioMode = flag;
  // A label taken from the marked item needs radio mode, so leaving that mode ends it, and
  // SetLabelFromMarked(true) turns the mode on.
  if (!flag) fLabelFromMarked = false;
}

bool BMenu::IsRadioMode() const { return fRadioMode; }

void BMenu::SetLabelFromMarked(bool flag) {
  fLabelFromMarked = flag;
  if (flag) {
    fRadioMode = true;
    ApplyLabelFromMarked();
  }
}

bool BMenu::IsLabelFromMarked() const { return fLabelFromMarked; }

BMenu* BMenu::Supermenu() const { return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr; }

void BMenu::_ItemMarked(BMenuItem* item) {
  if (fRadioMode) {
    for (BMenuItem* other : fItems) {
      if (other != item && other->fMarked) {
        other->fMarked = false;
      }
    }
  }
  ItemChanged();
}

void BMenu::ApplyLabelFromMarked() {
  if (!fLabelFromMarked || fSuperitem == nullptr) return;
  // With no marked item the parent keeps the label it has.
  if (BMenuItem* marked = FindMarked()) fSuperitem->SetLabel(marked->Label());
}

// ---- shortcuts -------------------------------------------------------------------------

BWindow* BMenu::ShortcutWindow() const {
  const BMenu* top = this;
  while (top->Supermenu() != nullptr)
    top = top->Supermenu();
  return top->fShortcutsIn;
}

void BMenu::_RegisterShortcuts(BWindow* window, bool add) {
  // Remembering the window lets AddItem() and RemoveItem() keep the shortcuts in step later on.
  fShortcutsIn = add ? window : nullptr;
  for (BMenuItem* item : fItems)
    item->RegisterShortcuts(window, add);
}
