// A list of items shown as a bar (row) or as a menu of its own (column).
// A menu owns its items, and they own their submenus. An open menu lives
// in a borderless window of its own, opened and driven by the tracker of
// the window its bar or field is in.
#pragma once

#include "app/Messenger.h"
#include "interface/View.h"

#include <vector>

class BMenuItem;
class MenuTracker;

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN = 1, B_ITEMS_IN_MATRIX = 2 };

class BMenu : public BView {
 public:
  BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BMenu() override;  // deletes its items (and their submenus)

  bool AddItem(BMenuItem* item);
  bool AddItem(BMenuItem* item, int32 index);
  // In a matrix, the item's frame in the menu.
  bool AddItem(BMenuItem* item, BRect frame);
  bool AddItem(BMenu* submenu);
  bool AddSeparatorItem();
  BMenuItem* RemoveItem(int32 index);
  bool RemoveItem(BMenuItem* item);
  BMenuItem* ItemAt(int32 index) const;
  int32 CountItems() const;
  int32 IndexOf(BMenuItem* item) const;
  BMenuItem* FindItem(const char* label) const;  // this menu and its submenus
  BMenuItem* FindItem(uint32 command) const;
  BMenuItem* FindMarked() const;

  virtual status_t SetTargetForItems(BHandler* target);
  virtual status_t SetTargetForItems(BMessenger messenger);
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;
  virtual void SetRadioMode(bool flag);
  bool IsRadioMode() const;
  virtual void SetLabelFromMarked(bool flag);
  bool IsLabelFromMarked() const;

  BMenuItem* Superitem() const { return fSuperitem; }
  BMenu* Supermenu() const;
  menu_layout Layout() const { return fLayout; }

  // ---- BView ----------------------------------------------------------------------
  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void GetPreferredSize(float* width, float* height) override;

  // ---- for the kit --------------------------------------------------------------------
  // The item under a point of the menu, or -1.
  int32 _ItemIndexAt(BPoint where) const;
  int32 _Highlighted() const { return fHighlighted; }
  void _SetHighlighted(int32 index);
  // Lays the items out again (their frames) after a change.
  void _Relayout();
  // Height of one item in a column with the view's current font.
  float _ItemHeight() const;
  // The window's shortcuts for every item of this menu and its submenus.
  void _RegisterShortcuts(BWindow* window, bool add);
  // Called by an item that became marked.
  void _ItemMarked(BMenuItem* item);

 protected:
  // The tracker of an open menu (null when closed); set by the kit.
  MenuTracker* fTracker = nullptr;

 private:
  friend class BMenuItem;
  friend class MenuTracker;

  void ItemChanged();  // redraws and, if attached, lays out again
  // The window the shortcuts of this menu's tree are registered with.
  BWindow* ShortcutWindow() const;
  void ApplyLabelFromMarked();

  std::vector<BMenuItem*> fItems;
  BMenuItem* fSuperitem = nullptr;
  menu_layout fLayout;
  bool fEnabled = true;
  bool fRadioMode = false;
  bool fLabelFromMarked = false;
  int32 fHighlighted = -1;
  bool fResizeToFit = true;
  BWindow* fShortcutsIn = nullptr;  // set on the top menu only

 protected:
  void SetResizeToFit(bool flag) { fResizeToFit = flag; }
  bool ResizeToFit() const { return fResizeToFit; }
};
