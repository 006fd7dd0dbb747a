// One entry of a menu: a label with a message, a shortcut and a mark, or
// the title of a submenu.
#pragma once

#include "app/Invoker.h"
#include "interface/Rect.h"

#include <string>

class BMenu;
class BView;
class BWindow;

class BMenuItem : public BInvoker {
 public:
  // Where a column item's label starts: the mark goes left of it.
  static constexpr float kLabelInset = 20;

  BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
  // The item opens `submenu` and takes its name as the label.
  BMenuItem(BMenu* submenu, BMessage* message = nullptr);
  ~BMenuItem() override;

  virtual void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;
  virtual void SetMarked(bool marked);
  bool IsMarked() const { return fMarked; }
  // Modifiers 0 mean the command key alone.
  virtual void SetShortcut(char shortcut, uint32 modifiers);
  char Shortcut(uint32* modifiers = nullptr) const;
  BMenu* Submenu() const { return fSubmenu; }
  BMenu* Menu() const { return fMenu; }
  BRect Frame() const { return fFrame; }
  // Adds "when", "source" and "index"; a disabled item sends nothing.
  status_t Invoke(BMessage* message = nullptr) override;

  // How the item is drawn in `frame` of its menu; a separator overrides it.
  virtual void DrawItem(BView* view, BRect frame, bool highlighted, bool column);
  // The item's natural size in a column (or a row) drawn by `view`.
  virtual void GetContentSize(const BView* view, float* width, float* height, bool column) const;
  virtual bool IsSeparator() const { return false; }
  // The shortcut as shown: "Ctrl+P", "Ctrl+Shift+S"; empty without one.
  std::string ShortcutText() const;

 private:
  friend class BMenu;

  // Registers (or removes) this item's shortcut and its submenu's with
  // the window; an item without a target gets the window.
  void RegisterShortcuts(BWindow* window, bool add);

  std::string fLabel;
  BMenu* fSubmenu = nullptr;
  BMenu* fMenu = nullptr;
  BRect fFrame;
  char fShortcut;
  uint32 fModifiers;
  bool fEnabled = true;
  bool fMarked = false;
};
