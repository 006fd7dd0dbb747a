/*
 * Runs the menus of one host window as a stack, fLevels, with the outermost open menu first and
 * the deepest last. Start grabs the input and opens the first level; Handle then sorts each
 * message into a mouse or key method, which lights items, opens or closes levels, or ends the
 * tracking. Every ending goes through Finish, which takes effect once and leaves the tracker done.
 * A menu bar and a pop-up share this path but differ at the end: a bar's host is sent a message,
 * while a pop-up fills in a Result and releases a semaphore.
 */
#include "interface/private/MenuTracker.h"

#include "app/Message.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/Window.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/MenuWindow.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/WindowPrivate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMoveSlop = 2;  // what still counts as a click, not a drag

BRect ScreenFrame() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->ScreenFrame() : BRect(0, 0, 1279, 1023);
}

// Id -1 lets go of the input again. Without a running server or a server-side window there is
// nothing to grab, and the call does nothing.
void SetGrab(BWindow* host, bool grab) {
  DisplayServer* server = DisplayServer::Running();
  if (server == nullptr || WindowPrivate::ServerWindowOf(host) == nullptr) return;
  server->GrabInput(grab ? WindowPrivate::ServerWindowOf(host)->Id() : -1);
}

// A disabled item with a submenu still counts, because it has something to show.
bool Selectable(const BMenuItem* item) {
  return item != nullptr && !item->IsSeparator() &&
         (item->IsEnabled() || item->Submenu() != nullptr);
}

}  // namespace

MenuTracker::MenuTracker(BWindow* host, BMenuBar* bar) : fHost(host), fBar(bar) {}

MenuTracker::MenuTracker(BWindow* host, BMenu* popUp, bool deliversMessage, Result* result)
    : fHost(host), fPopUp(popUp), fDelivers(deliversMessage), fResult(result) {}

// Destroying a tracker that is still active closes its menus as Cancel does, so no menu keeps an
// fTracker pointing here.
MenuTracker::~MenuTracker() {
  if (!fDone) Cancel();
}

BWindow* MenuTracker::NewMenuWindow(BMenu* menu, BPoint leftTop, BRect* frame, float minWidth) {
  float width = 0;
  float height = 0;
  menu->GetPreferredSize(&width, &height);
  width = std::max(width, minWidth);
  BRect screen = ScreenFrame();
  // Kept on the screen: pushed left and up from the right and bottom edges.
  leftTop.x = std::max(screen.left, std::min(leftTop.x, screen.right - width));
  // The outer max wins when the menu is larger than the screen, so its top and left stay visible.
  // On a screen with bottom 1023, a menu 200 high asked for at 900 moves up to 823.
  leftTop.y = std::max(screen.top, std::min(leftTop.y, screen.bottom - height));
  BRect rect(leftTop.x, leftTop.y, leftTop.x + width, leftTop.y + height);
  auto* window = new MenuWindow(rect, menu);
  menu->MoveTo(0, 0);
  menu->ResizeTo(width, height);
  window->AddChild(menu);
  menu->_Relayout();
  if (frame != nullptr) *frame = rect;
  return window;  // locked and hidden, as a new window is
}

// ---- start and end ------------------------------------------------------------------

void MenuTracker::Start(int32 title, bool pressed, bool select, BPoint where) {
  WindowPrivate::SetMenuTracker(fHost, this);
  SetGrab(fHost, true);
  // While the opening press is down, a release where it went down makes a
  // click: the menus stay open.
  fOpeningPress = pressed;
  fMoved = false;
  fPressPoint = where;
  // Opened from the keyboard: the pointer resting where a menu shows up
  // lights nothing until it moves.
  fPointerResting = !pressed;
  if (fBar != nullptr) {
    OpenTitle(title, select);
    return;
  }
  // A pop-up already sits in the host's own window, so its level is entered by hand instead of
  // through OpenLevel. CloseLevelsAfter recognises it by window == fHost.
  fPopUp->fTracker = this;
  fPopUp->_SetHighlighted(-1);
  fLevels.push_back(Level{fPopUp, fHost, fHost->Frame(), BMessenger(fHost)});
  if (select) Step(0, 1);
}

void MenuTracker::Dismiss() { Finish(nullptr); }

void MenuTracker::Cancel() {
  if (fDone) return;
  // Set before Finish, which then sends the host no message; CloseLevelsAfter likewise does not
  // quit a pop-up's own window. A thread waiting on a Result is still released.
  fCancelling = true;
  Finish(nullptr);
}

// `chosen` is null when the menus close without a choice. Setting fDone first makes any later
// Finish, Cancel or Handle return at once.
void MenuTracker::Finish(BMenuItem* chosen) {
  if (fDone) return;
  fDone = true;
  CloseLevelsAfter(-1);
  if (fBar != nullptr) fBar->_SetHighlighted(-1);
  SetGrab(fHost, false);
  if (fBar != nullptr) {
    // The item's message goes out before the window hears that menus ended.
    if (chosen != nullptr) chosen->Invoke();
    if (!fCancelling) fHost->PostMessage(kMsgMenusEnded);
    return;
  }
  // With fDelivers off the item is not invoked here; the waiting side learns of the choice through
  // fResult alone.
  if (chosen != nullptr && fDelivers) chosen->Invoke();
  if (fResult != nullptr) {
    fResult->item = chosen;
    // The semaphore id is copied out and the item stored before the release, because the waiting
    // thread may discard the Result as soon as it runs.
    sem_id done = fResult->done;
    fResult = nullptr;  // it lives on the waiting thread's stack
    release_sem(done);
  }
}

// ---- levels ------------------------------------------------------------------------

void MenuTracker::OpenTitle(int32 index, bool select) {
  CloseLevelsAfter(-1);
  BMenuItem* item = fBar->ItemAt(index);
  if (item == nullptr) return;
  // Recorded even if the item has no submenu, so moving the pointer within that title does not
  // open it again.
  fTitle = index;
  fBar->_SetHighlighted(index);
  BMenu* menu = item->Submenu();
  if (menu == nullptr) return;
  BRect title = BarTitleFrame(index);
  float minWidth = 0;
  BPoint leftTop(title.left, fBar->ConvertToScreen(fBar->Bounds()).bottom + 1);
  if (fBar->_PopUpPlacement()) {
    // The marked item (or the first) sits over the field's title, its
    // label over the title's text, and the menu covers the field.
    menu->_Relayout();
    BMenuItem* over = menu->FindMarked();
    if (over == nullptr) over = menu->ItemAt(0);
    BRect at = over != nullptr ? over->Frame() : BRect(0, 0, 0, 0);
    float shift = BMenuItem::kLabelInset - BMenuBar::kFieldTextInset;
    // The item is centred on the field's height, and the menu starts above it by the item's own
    // offset. With the title's top at 100, heights of 20 and 16 and the item 32 down the menu, the
    // item belongs at 102 and the menu starts at 70.
    leftTop = BPoint(title.left - at.left - shift,
                     std::floor(title.top + (title.Height() - at.Height()) / 2) - at.top);
    // Makes up for the shift to the left: the menu's right edge ends at.left beyond the title's
    // right edge.
    minWidth = title.Width() + shift + 2 * at.left;
  }
  OpenLevel(menu, leftTop, minWidth);
  if (select) {
    BMenuItem* marked = fBar->_PopUpPlacement() ? menu->FindMarked() : nullptr;
    // A marked item that cannot be selected is passed over, and Step looks for the first one that
    // can be lit.
    if (marked != nullptr && Selectable(marked)) {
      menu->_SetHighlighted(menu->IndexOf(marked));
    } else {
      Step(0, 1);
    }
  }
}

void MenuTracker::OpenLevel(BMenu* menu, BPoint leftTop, float minWidth) {
  menu->fTracker = this;
  menu->_SetHighlighted(-1);
  BRect frame;
  BWindow* window = NewMenuWindow(menu, leftTop, &frame, minWidth);
  // The messenger is kept beside the raw pointer so that closing can tell whether the window still
  // exists before touching it.
  fLevels.push_back(Level{menu, window, frame, BMessenger(window)});
  window->Show();
}

void MenuTracker::OpenSubmenu(int32 level, int32 index, bool select) {
  CloseLevelsAfter(level);
  const Level& parent = fLevels[level];
  BMenuItem* item = parent.menu->ItemAt(index);
  if (item == nullptr || item->Submenu() == nullptr) return;
  // Overlaps the parent by a pixel and is worked out before OpenLevel, whose push_back may move
  // fLevels and leave `parent` dangling.
  BPoint leftTop(parent.frame.right - 1, parent.frame.top + item->Frame().top - 2);
  OpenLevel(item->Submenu(), leftTop);
  if (select) Step(static_cast<int32>(fLevels.size()) - 1, 1);
}

// Keeps levels 0 to `level` and closes the rest from the deepest up; -1 closes them all.
void MenuTracker::CloseLevelsAfter(int32 level) {
  while (static_cast<int32>(fLevels.size()) > level + 1) {
    // A copy, since pop_back destroys the entry while its menu and window are still needed.
    Level last = fLevels.back();
    fLevels.pop_back();
    last.menu->fTracker = nullptr;
    if (last.window == fHost) {
      // A pop-up's own window: this thread is its thread.
      last.window->RemoveChild(last.menu);
      if (!fCancelling) last.window->Quit();
    } else if (last.messenger.LockTarget()) {
      // (A window quit from elsewhere is gone and has let go of its menu.)
      last.window->RemoveChild(last.menu);
      last.window->Quit();
    }
    last.menu->_SetHighlighted(-1);
  }
}

// ---- finding things ------------------------------------------------------------------

int32 MenuTracker::LevelAt(BPoint screen) const {
  for (int32 i = static_cast<int32>(fLevels.size()) - 1; i >= 0; i--) {
    if (fLevels[i].frame.Contains(screen)) return i;
  }
  return -1;
}

BRect MenuTracker::BarTitleFrame(int32 index) const {
  // In this placement the whole bar acts as the title, whatever the index.
  if (fBar->_PopUpPlacement()) return fBar->ConvertToScreen(fBar->Bounds());
  BMenuItem* item = fBar->ItemAt(index);
  return item != nullptr ? fBar->ConvertToScreen(item->Frame()) : BRect();
}

int32 MenuTracker::BarTitleAt(BPoint screen) const {
  if (fBar == nullptr) return -1;
  for (int32 i = 0; i < fBar->CountItems(); i++) {
    if (BarTitleFrame(i).Contains(screen)) return i;
  }
  return -1;
}

void MenuTracker::Step(int32 level, int32 delta) {
  if (level < 0 || level >= static_cast<int32>(fLevels.size())) return;
  BMenu* menu = fLevels[level].menu;
  int32 n = menu->CountItems();
  if (n == 0) return;
  int32 at = menu->_Highlighted();
  // With nothing lit, starts just outside the list: moving down begins at item 0, moving up at
  // item n - 1.
  if (at < 0) at = delta > 0 ? -1 : n;
  for (int32 k = 1; k <= n; k++) {
    // Wraps both ways; the added n corrects C++'s negative remainder. With 4 items, going up from
    // 0 gives -1 % 4 = -1, then 3. After n tries every item has been looked at once, so the loop
    // ends even if none will do.
    int32 i = ((at + delta * k) % n + n) % n;
    BMenuItem* item = menu->ItemAt(i);
    if (item->IsSeparator() || !item->IsEnabled()) continue;
    CloseLevelsAfter(level);
    menu->_SetHighlighted(i);
    return;
  }
}

// ---- input ---------------------------------------------------------------------------

void MenuTracker::Handle(BMessage* message) {
  if (fDone) return;
  if (message->what == B_KEY_DOWN) {
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr) Key(bytes);
    return;
  }
  if (message->what != B_MOUSE_DOWN && message->what != B_MOUSE_UP &&
      message->what != B_MOUSE_MOVED) {
    return;
  }
  BPoint screen;
  // The message's own screen position is preferred; the window position is converted only when
  // that is absent.
  if (message->FindPoint(kFieldScreenWhere, &screen) != B_OK) {
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK) return;
    screen = fHost->ConvertToScreen(where);
  }
  // Stays 0 if the field is missing, which MouseUp reads as all buttons released.
  int32 buttons = 0;
  message->FindInt32("buttons", &buttons);
  switch (message->what) {
    case B_MOUSE_DOWN:
      MouseDown(screen);
      break;
    case B_MOUSE_UP:
      MouseUp(screen, static_cast<uint32>(buttons));
      break;
    default:
      MouseMoved(screen);
      break;
  }
}

void MenuTracker::MouseMoved(BPoint screen) {
  if (fPointerResting) {
    if (screen == fPressPoint) return;
    fPointerResting = false;
  }
  if (std::fabs(screen.x - fPressPoint.x) > kMoveSlop ||
      std::fabs(screen.y - fPressPoint.y) > kMoveSlop) {
    // Stays set for the rest of the press, even if the pointer returns. From x = 100, 102 still
    // counts as a click and 103 as a drag.
    fMoved = true;
  }
  int32 level = LevelAt(screen);
  if (level >= 0) {
    BMenu* menu = fLevels[level].menu;
    int32 index = menu->_ItemIndexAt(screen - fLevels[level].frame.LeftTop());
    if (index >= 0 && menu->ItemAt(index)->IsSeparator()) index = -1;
    bool deeperOpen = level + 1 < static_cast<int32>(fLevels.size());
    // Nothing happens while the pointer stays on the lit item, so its open submenu is not closed
    // and reopened on every move. The second test closes a submenu when the pointer rests on no
    // item.
    if (index != menu->_Highlighted() || (index < 0 && deeperOpen)) {
      CloseLevelsAfter(level);
      menu->_SetHighlighted(index);
      BMenuItem* item = menu->ItemAt(index);
      if (item != nullptr && item->Submenu() != nullptr) OpenSubmenu(level, index, false);
    }
    return;
  }
  int32 title = BarTitleAt(screen);
  if (title >= 0) {
    if (title != fTitle) OpenTitle(title, false);
    return;
  }
  // Off every menu: the deepest one shows nothing lit, unless it leads on.
  if (!fLevels.empty()) {
    BMenu* deepest = fLevels.back().menu;
    BMenuItem* lit = deepest->ItemAt(deepest->_Highlighted());
    // An item whose submenu is its own next level stays lit, so the trail to it remains visible.
    if (lit == nullptr || lit->Submenu() == nullptr) deepest->_SetHighlighted(-1);
  }
}

void MenuTracker::MouseDown(BPoint screen) {
  fOpeningPress = false;
  // Must be cleared before the MouseMoved call below: the pointer is exactly at fPressPoint, and a
  // resting pointer there would be ignored.
  fPointerResting = false;
  fPressPoint = screen;
  if (LevelAt(screen) >= 0) {
    // A press in an open menu: its release picks the item.
    MouseMoved(screen);
    return;
  }
  int32 title = BarTitleAt(screen);
  if (title >= 0 && title != fTitle) {
    OpenTitle(title, false);
    // Switching titles counts as a fresh opening, so letting go without a drag leaves the new menu
    // open.
    fOpeningPress = true;
    fMoved = false;
    return;
  }
  // On the open title or anywhere else: the menus close.
  Finish(nullptr);
}

void MenuTracker::MouseUp(BPoint screen, uint32 buttons) {
  // Another button is still held; only the last release decides.
  if (buttons != 0) return;
  bool opening = fOpeningPress;
  fOpeningPress = false;
  // A click opened the menus: they stay open until the next click.
  if (opening && !fMoved) return;
  int32 level = LevelAt(screen);
  if (level >= 0) {
    // Over an item that cannot be chosen the menus stay open too.
    BMenu* menu = fLevels[level].menu;
    BMenuItem* item = menu->ItemAt(menu->_ItemIndexAt(screen - fLevels[level].frame.LeftTop()));
    if (item != nullptr && !item->IsSeparator() && item->IsEnabled() &&
        item->Submenu() == nullptr) {
      Finish(item);
    }
    return;
  }
  // Dragged back to the open title: open until the next click.
  if (fTitle >= 0 && BarTitleAt(screen) == fTitle) return;
  Finish(nullptr);
}

void MenuTracker::Key(const char* bytes) {
  // Only single-byte keys steer the menus; empty strings and multi-byte characters are ignored.
  if (bytes[0] == 0 || bytes[1] != 0) return;
  int32 deepest = static_cast<int32>(fLevels.size()) - 1;
  BMenu* menu = deepest >= 0 ? fLevels[deepest].menu : nullptr;
  BMenuItem* lit = menu != nullptr ? menu->ItemAt(menu->_Highlighted()) : nullptr;
  // Zero for pop-ups and menu fields, which switches off moving between titles with the left and
  // right arrows.
  int32 titles = fBar != nullptr && !fBar->_PopUpPlacement() ? fBar->CountItems() : 0;
  switch (bytes[0]) {
    case B_UP_ARROW:
    case B_DOWN_ARROW:
      Step(deepest, bytes[0] == B_DOWN_ARROW ? 1 : -1);
      return;
    case B_RIGHT_ARROW:
      if (lit != nullptr && lit->Submenu() != nullptr) {
        OpenSubmenu(deepest, menu->_Highlighted(), true);
      } else if (titles > 1) {
        OpenTitle((fTitle + 1) % titles, true);
      }
      return;
    case B_LEFT_ARROW:
      if (deepest > 0) {
        // The parent's highlight is untouched, so the item that led to the submenu is lit again as
        // the deepest choice.
        CloseLevelsAfter(deepest - 1);
      } else if (titles > 1) {
        // Adding titles - 1 steps back without going negative: from title 0 of 3, (0 + 3 - 1) % 3
        // = 2.
        OpenTitle((fTitle + titles - 1) % titles, true);
      }
      return;
    case B_ENTER:
    case B_SPACE:
      if (lit == nullptr) return;
      if (lit->Submenu() != nullptr) {
        OpenSubmenu(deepest, menu->_Highlighted(), true);
      } else if (lit->IsEnabled()) {
        Finish(lit);
      }
      return;
    case B_ESCAPE:
      Finish(nullptr);
      return;
    default:
      return;
  }
}
