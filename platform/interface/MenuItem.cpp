/*
 * Holds the state of a menu entry and turns it into a size, a drawing and a message. The setters
 * for label, mark and enabling change their field under the lock of the window that shows the
 * menu; a new title for the superitem is applied after that lock is released. GetContentSize
 * reserves the space that DrawItem fills, from the same constants, so the two must change
 * together. An item and its submenu point at each other, and the item deletes the submenu.
 */
#include "interface/MenuItem.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/Menu.h"
#include "interface/Window.h"
#include "interface/private/WindowPrivate.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr float kMarkSpace = BMenuItem::kLabelInset;
constexpr float kShortcutGap = 24;  // between the label and the shortcut
constexpr float kArrowSpace = 14;   // right of a submenu's label
constexpr float kRightSpace = 10;
constexpr float kRowPadding = 8;  // each side of a bar title

}  // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : ""),
      fShortcut(shortcut),
      fModifiers(modifiers) {}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BInvoker(message, nullptr), fShortcut(0), fModifiers(0) {
  // A menu that already hangs under another item is not taken over: this item then has no submenu
  // and an empty label.
  if (submenu != nullptr && submenu->fSuperitem == nullptr) {
    fSubmenu = submenu;
    submenu->fSuperitem = this;
    fLabel = submenu->Name() != nullptr ? submenu->Name() : "";
    if (BMenuItem* marked = submenu->IsLabelFromMarked() ? submenu->FindMarked() : nullptr) {
      fLabel = marked->Label();
    }
  }
}

BMenuItem::~BMenuItem() {
  if (fMenu != nullptr) fMenu->RemoveItem(this);
  if (fSubmenu != nullptr) {
    // The back link is cut first, so the submenu holds no pointer to this half-destroyed item
    // while it is deleted.
    fSubmenu->fSuperitem = nullptr;
    delete fSubmenu;
  }
}

namespace {

// The looper whose thread draws the item's menu, if it is open or attached.
BLooper* DrawingLooper(BMenu* menu) {
  return menu != nullptr ? static_cast<BLooper*>(menu->Window()) : nullptr;
}

}  // namespace

void BMenuItem::SetLabel(const char* label) {
  // Copied before fLabel is touched, so a caller may pass a pointer into fLabel itself.
  std::string next = label != nullptr ? label : "";
  {
    BAutolock lock(DrawingLooper(fMenu));
    if (next == fLabel) return;
    fLabel = next;
    if (fMenu == nullptr) return;
    fMenu->ItemChanged();
  }
  // A renamed marked item renames the field or title that shows it.
  if (fMarked) fMenu->ApplyLabelFromMarked();
}

void BMenuItem::SetEnabled(bool enabled) {
  {
    BAutolock lock(DrawingLooper(fMenu));
    if (fEnabled == enabled) return;
    fEnabled = enabled;
  }
  if (fSubmenu != nullptr && fSubmenu->fEnabled != enabled) fSubmenu->SetEnabled(enabled);
  if (fMenu != nullptr) fMenu->ItemChanged();
}

bool BMenuItem::IsEnabled() const {
  if (!fEnabled) return false;
  // The item's own flag and its menu must both allow it; an item in no menu depends on its flag
  // alone.
  return fMenu == nullptr || fMenu->IsEnabled();
}

void BMenuItem::SetMarked(bool marked) {
  {
    BAutolock lock(DrawingLooper(fMenu));
    if (fMarked == marked) return;
    fMarked = marked;
    if (fMenu == nullptr) return;
    if (marked) {
      fMenu->_ItemMarked(this);
    } else {
      fMenu->ItemChanged();
    }
  }
  // The superitem is drawn by another window: renamed outside this lock.
  if (marked) fMenu->ApplyLabelFromMarked();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
  BWindow* window = fMenu != nullptr ? fMenu->ShortcutWindow() : nullptr;
  if (window != nullptr) {
    BAutolock lock(window);
    // The old shortcut must go while fShortcut still holds it. RegisterShortcuts passes over an
    // fShortcut of 0, so storing 0 first would leave the old entry registered.
    RegisterShortcuts(window, false);
    fShortcut = shortcut;
    fModifiers = modifiers;
    RegisterShortcuts(window, true);
  } else {
    fShortcut = shortcut;
    fModifiers = modifiers;
  }
  if (fMenu != nullptr) fMenu->ItemChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const {
  if (modifiers != nullptr) *modifiers = fModifiers;
  return fShortcut;
}

void BMenuItem::RegisterShortcuts(BWindow* window, bool add) {
  if (window == nullptr) return;
  // An item with a target or a valid messenger keeps it; the window is only the fallback.
  if (add && Target() == nullptr && !Messenger().IsValid()) SetTarget(window);
  if (fShortcut != 0) {
    if (add) {
      WindowPrivate::AddMenuShortcut(window, static_cast<unsigned char>(fShortcut), fModifiers,
                                     this);
    } else {
      WindowPrivate::RemoveMenuShortcut(window, this);
    }
  }
  if (fSubmenu != nullptr) {
    // The recursion reaches nested submenus at every depth, with the same window.
    for (int32 i = 0; i < fSubmenu->CountItems(); i++) {
      fSubmenu->ItemAt(i)->RegisterShortcuts(window, add);
    }
  }
}

status_t BMenuItem::Invoke(BMessage* message) {
  if (!IsEnabled()) return B_NOT_ALLOWED;
  // Marked before the message goes out, so the receiver finds the new state. An item that leads to
  // a submenu is not a choice and takes no mark.
  if (fMenu != nullptr && fMenu->IsRadioMode() && fSubmenu == nullptr) SetMarked(true);
  BMessage copy;
  if (!StampedCopy(message, this, "index", &copy)) return B_BAD_VALUE;
  // An item in no menu reports -1.
  copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
  return BInvoker::Invoke(&copy);
}

std::string BMenuItem::ShortcutText() const {
  if (fShortcut == 0) return "";
  // The command key is Ctrl here; Option is Alt and Control the Menu key.
  std::string text = "Ctrl+";
  if ((fModifiers & B_CONTROL_KEY) != 0) text += "Alt+";
  if ((fModifiers & B_OPTION_KEY) != 0) text += "Win+";
  if ((fModifiers & B_SHIFT_KEY) != 0) text += "Shift+";
  unsigned char c = static_cast<unsigned char>(fShortcut);
  // The named keys are tested before the range below: Enter and Escape are control codes under
  // 0x20 and would otherwise show as a question mark.
  if (c == B_DELETE) return text + "Del";
  if (c == B_ENTER) return text + "Enter";
  if (c == B_ESCAPE) return text + "Esc";
  if (c < 0x20) return text + "?";
  text += static_cast<char>(std::toupper(c));
  return text;
}

void BMenuItem::GetContentSize(const BView* view, float* width, float* height, bool column) const {
  font_height fh;
  view->GetFontHeight(&fh);
  float text = std::ceil(fh.ascent) + std::ceil(fh.descent);
  float w = std::ceil(view->StringWidth(fLabel.c_str()));
  if (column) {
    // A label 50 wide with a shortcut 40 wide needs 50 + 20 + 10 + 24 + 40 = 144, and a submenu
    // adds 14. In a row the same label needs 50 + 16 = 66.
    w += kMarkSpace + kRightSpace;
    std::string shortcut = ShortcutText();
    if (!shortcut.empty()) w += kShortcutGap + std::ceil(view->StringWidth(shortcut.c_str()));
    if (fSubmenu != nullptr) w += kArrowSpace;
  } else {
    w += 2 * kRowPadding;
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = text + 6;
}

void BMenuItem::DrawItem(BView* view, BRect frame, bool highlighted, bool column) {
  rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
  uint32 state = 0;
  bool enabled = IsEnabled();
  if (!enabled) state |= ControlLook::kDisabled;
  // A disabled item never lights up unless it leads to a submenu.
  if (highlighted && (enabled || fSubmenu != nullptr)) state |= ControlLook::kHighlighted;
  ControlLook::DrawMenuItemBackground(view, frame, base, state);
  rgb_color color = ControlLook::MenuLabelColor(base, state);
  float y = ControlLook::Baseline(view, frame);
  view->PushState();
  view->SetDrawingMode(B_OP_OVER);
  view->SetHighColor(color);
  if (!column) {
    view->DrawString(fLabel.c_str(), BPoint(frame.left + kRowPadding, y));
    view->PopState();
    return;
  }
  view->DrawString(fLabel.c_str(), BPoint(frame.left + kMarkSpace, y));
  std::string shortcut = ShortcutText();
  if (!shortcut.empty()) {
    // The right edge is inclusive, hence the + 1. In a frame from 0 to 143 this gives 134, so a
    // shortcut 40 wide starts at 94, which is 24 past the end of a label 50 wide.
    float right = frame.right + 1 - kRightSpace - (fSubmenu != nullptr ? kArrowSpace : 0);
    view->DrawString(shortcut.c_str(), BPoint(right - view->StringWidth(shortcut.c_str()), y));
  }
  view->PopState();
  // At most 10, so the mark ends by 15 and stays clear of the label at 20. A frame with Height()
  // 12 gives 8.
  float side = std::min<float>(10, frame.Height() - 4);
  if (fMarked) {
    BRect mark(frame.left + 5, frame.top, frame.left + 5 + side, frame.bottom);
    ControlLook::DrawMenuMark(view, mark, color);
  }
  if (fSubmenu != nullptr) {
    BRect arrow(frame.right - kArrowSpace, frame.top, frame.right - 2, frame.bottom);
    ControlLook::DrawSubmenuArrow(view, arrow, color);
  }
}
