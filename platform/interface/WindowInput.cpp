// How BWindow hands input to its views: mouse, keys, shortcuts and focus.
#include "interface/Window.h"

#include "app/Application.h"
#include "app/Message.h"
#include "interface/Button.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/View.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/ToolTipTracker.h"
#include "interface/private/WindowShortcut.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Routes the window's mouse and key messages to its views and keeps the shortcuts and the focus. A
// mouse event goes to the capturing view or to the one ViewAt finds; a key tries the key menu bar,
// the shortcuts, Tab navigation and the default button before the focus view. Shortcuts are stored
// and looked up by folded key and masked modifiers, so 'Q' and 'q' are one key, while keys from
// 0x80 up stay as they are. ViewDetached must run when a view leaves, since the window holds plain
// pointers to its views.
uint32 NormalKey(uint32 key) {
  return key < 0x80 ? static_cast<uint32>(std::tolower(static_cast<int>(key))) : key;
}

// The command key is not among these, because HandleKey tests it before any lookup. Other modifier
// bits are dropped and cannot spoil a match.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;

}  // namespace

// ---- input routing -----------------------------------------------------------------------

BView* BWindow::ViewAt(BView* view, BPoint where) const {
  // A view that is hidden or does not contain the point rules out its whole subtree.
  if (view->fHideCount > 0 || !view->VisibleInWindow().Contains(where)) return nullptr;
  // Backwards, so that of overlapping siblings the later one gets the hit.
  for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it) {
    if (BView* hit = ViewAt(*it, where)) return hit;
  }
  return view;
}

BView* BWindow::FindView(BPoint point) const { return ViewAt(fTopView, point); }

void BWindow::HandleMouse(BMessage* message) {
  BPoint where;
  uint32 buttons = 0;
  {
    int32 b = 0;
    if (message->FindInt32("buttons", &b) == B_OK) buttons = static_cast<uint32>(b);
  }
  // A message without a position uses the pointer position the server window knows.
  if (message->FindPoint("where", &where) != B_OK) {
    fServerWindow->GetMouse(&where, nullptr);
  }
  // The view that gets the event finds "where" in its own coordinates in
  // the current message too.
  auto local = [message, where](BView* view) {
    // For a view at (20, 30) in the window, (25, 50) becomes (5, 20).
    BPoint p = where - view->OffsetInWindow();
    message->ReplacePoint("where", p);
    return p;
  };
  switch (message->what) {
    case B_MOUSE_DOWN: {
      BView* view = FindView(where);
      if (view != nullptr) view->MouseDown(local(view));
      return;
    }
    case B_MOUSE_UP: {
      // Picked before the capture is cleared, so the capturing view gets its release even when the
      // mouse is elsewhere.
      BView* view = fCapture != nullptr ? fCapture : FindView(where);
      // The capture lasts until the last button is up. It ends before the hook runs.
      if (buttons == 0) fCapture = nullptr;
      if (view != nullptr) view->MouseUp(local(view));
      return;
    }
    case B_MOUSE_WHEEL_CHANGED: {
      BView* view = fCapture != nullptr ? fCapture : FindView(where);
      if (view != nullptr) view->MessageReceived(message);
      return;
    }
    default:
      break;
  }
  int64 serial = 0;
  // Skipping happens before any transit state changes, so the newer move is compared with the last
  // one delivered.
  if (message->FindInt64(kFieldMoveSerial, &serial) == B_OK && fServerWindow->MoveIsStale(serial)) {
    return;  // a newer position follows
  }
  // The views get a pointer to this local copy, which is gone once HandleMouse returns.
  BMessage drag;
  const BMessage* dragMessage =
      message->FindMessage(kFieldDragMessage, &drag) == B_OK ? &drag : nullptr;
  // During a drag the views under the mouse hear of it, even when one has
  // the mouse; that one still gets the release.
  if (fCapture != nullptr && dragMessage == nullptr) {
    BView* view = fCapture;
    bool inside = view->VisibleInWindow().Contains(where);
    // The transit compares this move with the last: leaving gives B_EXITED_VIEW once, then
    // B_OUTSIDE_VIEW until the mouse returns with B_ENTERED_VIEW.
    uint32 transit = inside ? (fCaptureInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                            : (fCaptureInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
    fCaptureInside = inside;
    view->MouseMoved(local(view), transit, dragMessage);
    return;
  }
  BView* over = FindView(where);
  if (over != fMouseView) {
    BView* left = fMouseView;
    // Stored before the hooks, so that ViewDetached can clear it if one of them removes the view.
    fMouseView = over;
    if (left != nullptr)
      left->MouseMoved(where - left->OffsetInWindow(), B_EXITED_VIEW, dragMessage);
    // The exit hook may have detached the new view, which sets fMouseView to null; the pointer
    // must then not be used.
    if (over != nullptr && fMouseView == over) {
      over->MouseMoved(where - over->OffsetInWindow(), B_ENTERED_VIEW, dragMessage);
    }
    return;
  }
  if (over != nullptr) over->MouseMoved(local(over), B_INSIDE_VIEW, dragMessage);
}

void BWindow::HandleKey(BMessage* message) {
  const char* bytes = nullptr;
  // Keys that yield no bytes are dropped here, releases included.
  if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == 0) return;
  int32 mods = 0;
  message->FindInt32("modifiers", &mods);
  int32 length = static_cast<int32>(std::strlen(bytes));
  if (message->what == B_KEY_UP) {
    if (fFocus != nullptr) fFocus->KeyUp(bytes, length);
    return;
  }
  uint32 modifiers = static_cast<uint32>(mods);
  int32 key = 0;
  message->FindInt32("key", &key);
  // Command+Escape, or F10 as on other desktops, opens the key menu bar.
  const bool commandEscape = bytes[0] == B_ESCAPE && (modifiers & B_COMMAND_KEY) != 0;
  // Any of the four modifiers turns F10 back into an ordinary key for the steps below.
  const bool f10 = bytes[0] == B_FUNCTION_KEY && key == B_F10_KEY &&
                   (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY | B_SHIFT_KEY)) == 0;
  if ((commandEscape || f10) && length == 1 && fKeyMenuBar != nullptr && !fKeyMenuBar->IsHidden()) {
    BPoint where;
    fServerWindow->GetMouse(&where, nullptr);
    fKeyMenuBar->_Open(0, false, true, ConvertToScreen(where));
    return;
  }
  // A command key that matches no shortcut falls through and can still reach the focus view.
  if ((modifiers & B_COMMAND_KEY) != 0 && HandleShortcut(bytes, modifiers)) return;
  // Shift reverses the direction. If no view can be navigated to, Tab goes on to the focus view.
  if (bytes[0] == B_TAB && length == 1 &&
      (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0 &&
      NavigateFocus((modifiers & B_SHIFT_KEY) != 0)) {
    return;
  }
  // The cast gives null for no focus as well, so Enter then works the default button too. A
  // disabled or hidden one leaves Enter to the focus view.
  if (bytes[0] == B_ENTER && length == 1 && fDefaultButton != nullptr &&
      dynamic_cast<BButton*>(fFocus) == nullptr && fDefaultButton->IsEnabled() &&
      !fDefaultButton->IsHidden()) {
    fDefaultButton->KeyDown(bytes, length);
    return;
  }
  if (fFocus != nullptr) fFocus->KeyDown(bytes, length);
}

// ---- shortcuts ---------------------------------------------------------------------------------

void BWindow::InstallDefaultShortcuts() {
  // The last number is the kind, which HandleShortcut uses to deliver: 0 to the target or, without
  // one, the window; 1 to the application; 2 to the preferred handler, which follows the focus; 3
  // invokes a menu item; 4 goes by messenger.
  fShortcuts.push_back(WindowShortcut{'q', 0, new BMessage(B_QUIT_REQUESTED), nullptr, 1});
  if ((fFlags & B_NOT_CLOSABLE) == 0) {
    fShortcuts.push_back(WindowShortcut{'w', 0, new BMessage(B_QUIT_REQUESTED), nullptr, 0});
  }
  fShortcuts.push_back(WindowShortcut{'x', 0, new BMessage(B_CUT), nullptr, 2});
  fShortcuts.push_back(WindowShortcut{'c', 0, new BMessage(B_COPY), nullptr, 2});
  fShortcuts.push_back(WindowShortcut{'v', 0, new BMessage(B_PASTE), nullptr, 2});
  fShortcuts.push_back(WindowShortcut{'a', 0, new BMessage(B_SELECT_ALL), nullptr, 2});
}

// The result points into fShortcuts and is good only until an entry is added or removed.
WindowShortcut* BWindow::FindShortcut(uint32 key, uint32 modifiers) {
  uint32 k = NormalKey(key);
  uint32 m = modifiers & kShortcutModifiers;
  for (WindowShortcut& s : fShortcuts) {
    if (s.key == k && s.modifiers == m) return &s;
  }
  return nullptr;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message) {
  AddShortcut(key, modifiers, message, this);
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target) {
  if (message == nullptr) return;
  BAutolock lock(this);
  // Replaces any entry for the same combination, defaults included, so these methods keep at most
  // one for each.
  RemoveShortcut(key, modifiers);
  // The window as target is stored as null, which HandleShortcut takes to mean the window itself.
  fShortcuts.push_back(WindowShortcut{NormalKey(key), modifiers & kShortcutModifiers, message,
                                      target == this ? nullptr : target, 0});
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
                          const BMessenger& target) {
  if (message == nullptr) return;
  BAutolock lock(this);
  RemoveShortcut(key, modifiers);
  WindowShortcut shortcut{NormalKey(key), modifiers & kShortcutModifiers, message, nullptr, 4};
  shortcut.messenger = target;
  fShortcuts.push_back(shortcut);
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
  BAutolock lock(this);
  if (WindowShortcut* s = FindShortcut(key, modifiers)) {
    // Null for a menu item's entry, where the delete does nothing.
    delete s->message;
    fShortcuts.erase(fShortcuts.begin() + (s - fShortcuts.data()));
  }
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const {
  return const_cast<BWindow*>(this)->FindShortcut(key, modifiers) != nullptr;
}

// True means the key is used up, even if the item was disabled or the hook removed the shortcut.
// Only single-byte keys can match.
bool BWindow::HandleShortcut(const char* bytes, uint32 modifiers) {
  uint32 key = static_cast<unsigned char>(bytes[0]);
  if (bytes[1] != 0 || FindShortcut(key, modifiers) == nullptr) return false;
  MenusBeginning();
  // The hook may have changed the shortcuts; look again.
  WindowShortcut* s = FindShortcut(key, modifiers);
  if (s != nullptr && s->kind == 3) {
    // A disabled item's shortcut does nothing; the item adds its own fields.
    if (s->item->IsEnabled()) s->item->Invoke();
  } else if (s != nullptr) {
    // A copy, so the stored message does not gather a "when" field at each use.
    BMessage copy(*s->message);
    copy.AddInt64("when", system_time());
    switch (s->kind) {
      case 1:
        if (be_app != nullptr) be_app_messenger.SendMessage(&copy);
        break;
      case 2:
        PostMessage(&copy, static_cast<BHandler*>(nullptr));
        break;
      case 4:
        s->messenger.SendMessage(&copy, static_cast<BHandler*>(nullptr), 0);
        break;
      default:
        if (s->target == nullptr) {
          PostMessage(&copy);
        } else {
          BMessenger(s->target).SendMessage(&copy, static_cast<BHandler*>(nullptr), 0);
        }
        break;
    }
  }
  MenusEnded();
  return true;
}

void BWindow::SetKeyMenuBar(BMenuBar* bar) {
  BAutolock lock(this);
  // A bar that is not in this window counts as null and clears the setting.
  fKeyMenuBar = bar != nullptr && bar->Window() == this ? bar : nullptr;
}

void BWindow::_AddMenuShortcut(uint32 key, uint32 modifiers, BMenuItem* item) {
  if (item == nullptr || key == 0) return;
  BAutolock lock(this);
  RemoveShortcut(key, modifiers);
  // The entry has no message; it holds the item, which is invoked directly.
  fShortcuts.push_back(
      WindowShortcut{NormalKey(key), modifiers & kShortcutModifiers, nullptr, nullptr, 3, item});
}

void BWindow::_RemoveMenuShortcut(BMenuItem* item) {
  BAutolock lock(this);
  std::erase_if(fShortcuts,
                [item](const WindowShortcut& s) { return s.kind == 3 && s.item == item; });
}

// ---- focus ------------------------------------------------------------------------------------

void BWindow::SetFocusView(BView* view) {
  if (view != nullptr && view->fWindow != this) return;
  if (view == fFocus) return;
  BView* old = fFocus;
  // Changed before the old view is told, so it is no longer the current focus when
  // MakeFocus(false) runs.
  fFocus = view;
  // Messages posted without a handler, such as those for cut and paste, thereby reach the focus
  // view.
  SetPreferredHandler(view);
  if (old != nullptr) old->MakeFocus(false);
}

// Lists the navigable views depth first, parents before children, leaving out hidden subtrees, and
// moves the focus one step with wrap-around. False means there are none.
bool BWindow::NavigateFocus(bool backwards) {
  std::vector<BView*> order;
  std::vector<BView*> stack{fTopView};
  while (!stack.empty()) {
    BView* v = stack.back();
    stack.pop_back();
    if (v->fHideCount > 0) continue;
    if (v != fTopView && (v->fFlags & B_NAVIGABLE) != 0) order.push_back(v);
    // Pushed in reverse, so that the first child is popped first.
    for (auto it = v->fChildren.rbegin(); it != v->fChildren.rend(); ++it)
      stack.push_back(*it);
  }
  if (order.empty()) return false;
  auto it = std::find(order.begin(), order.end(), fFocus);
  size_t n = order.size();
  size_t next = 0;
  if (it == order.end()) {
    // With no focus in the list, start at the end the direction comes from.
    next = backwards ? n - 1 : 0;
  } else {
    size_t at = static_cast<size_t>(it - order.begin());
    // Adding n keeps the unsigned sum from going below zero: of 3 views, back from 0 gives (0 + 3
    // - 1) % 3 = 2.
    next = backwards ? (at + n - 1) % n : (at + 1) % n;
  }
  order[next]->MakeFocus(true);
  return true;
}

// Drops the window's pointers to this one view. The focus is cleared directly, without a
// MakeFocus(false) call to the departing view.
void BWindow::ViewDetached(BView* view) {
  if (fFocus == view) {
    fFocus = nullptr;
    SetPreferredHandler(nullptr);
  }
  if (fCapture == view) fCapture = nullptr;
  if (fMouseView == view) fMouseView = nullptr;
  if (fToolTips != nullptr) fToolTips->ViewDetached(view);
  if (static_cast<BView*>(fDefaultButton) == view) fDefaultButton = nullptr;
  if (static_cast<BView*>(fKeyMenuBar) == view) fKeyMenuBar = nullptr;
  for (WindowShortcut& s : fShortcuts) {
    // The shortcut itself stays, and its message now goes to the window.
    if (s.target == view) s.target = nullptr;
  }
  BumpClipStamp();
}

void BWindow::SetDefaultButton(BButton* button) {
  BAutolock lock(this);
  if (button == fDefaultButton) return;
  BButton* old = fDefaultButton;
  // Set before both MakeDefault calls, so a call back with the same button returns at the check
  // above. A button from elsewhere counts as null.
  fDefaultButton = button != nullptr && button->Window() == this ? button : nullptr;
  if (old != nullptr) old->MakeDefault(false);
  if (fDefaultButton != nullptr) fDefaultButton->MakeDefault(true);
}
