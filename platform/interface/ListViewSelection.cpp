// BListView's selection, the mouse and the keyboard, and its messages.
#include "interface/ListView.h"

#include "app/Message.h"
#include "interface/ListItem.h"
#include "interface/Window.h"
#include "kernel/OS.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDragDistance = 5;         // movement with the button down that starts a drag
constexpr float kDoubleClickDistance = 6;  // a second click farther away is a new click
constexpr uint32 kToggleKeys = B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

// The event being handled, or null when a hook is called from elsewhere.
BMessage* Current(BView* view) {
  return view->Window() != nullptr ? view->Window()->CurrentMessage() : nullptr;
}

}  // namespace

// ---- selection ----------------------------------------------------------------------------

void BListView::SetListType(list_view_type type) {
  // Any value other than the multiple type counts as single. A list that turns single keeps the
  // first selected row and drops the others, since it may hold one at most.
  fType = type == B_MULTIPLE_SELECTION_LIST ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST;
  if (fType == B_SINGLE_SELECTION_LIST) {
    int32 first = CurrentSelection();
    if (first >= 0) DeselectExcept(first, first);
  }
}

// Changes one row and tells whether anything changed, but notifies nobody: callers collect the
// results and pass them to SelectionDone(), so that a change of many rows is reported once. A
// disabled item can't be selected here, yet can still be deselected.
bool BListView::SetSelected(int32 index, bool selected) {
  BListItem* item = ItemAt(index);
  if (item == nullptr || item->IsSelected() == selected) return false;
  if (selected && !item->IsEnabled()) return false;
  if (selected) {
    item->Select();
  } else {
    item->Deselect();
  }
  InvalidateItem(index);
  return true;
}

void BListView::SelectionDone(bool changed) {
  if (!changed) return;
  SelectionChanged();
  // The null test matters: Invoke() takes a null message to mean the invocation message, which
  // would make a mere selection look like a double-click.
  if (fSelectionMessage != nullptr) Invoke(fSelectionMessage.get());
}

void BListView::SelectionChanged() {}

void BListView::Select(int32 index, bool extend) {
  BListItem* item = ItemAt(index);
  // A missing or disabled item leaves the old selection as it is.
  if (item == nullptr || !item->IsEnabled()) return;
  bool changed = false;
  if (fType == B_SINGLE_SELECTION_LIST || !extend) {
    for (int32 i = 0; i < CountItems(); i++) {
      // SetSelected() stands before the || so that it runs for every row; the other way round, the
      // first change would stop all later ones.
      if (i != index) changed = SetSelected(i, false) || changed;
    }
  }
  changed = SetSelected(index, true) || changed;
  fCursor = index;
  // An extending call leaves the anchor alone; MouseDown() sets it itself after a toggle.
  if (!extend) fAnchor = index;
  SelectionDone(changed);
}

// Both ends are included and may come in either order. It moves neither anchor nor cursor in a
// multiple list, so callers set the cursor themselves. A single list takes just `from`.
void BListView::Select(int32 from, int32 to, bool extend) {
  if (fType == B_SINGLE_SELECTION_LIST) {
    Select(from, extend);
    return;
  }
  if (from > to) std::swap(from, to);
  // With 5 rows, 7 to 3 becomes 3 to 7 and then 3 to 4. A range wholly outside, such as 8 to 9,
  // ends up reversed (8 to 4) and changes nothing, even without `extend`.
  from = std::max<int32>(from, 0);
  to = std::min<int32>(to, CountItems() - 1);
  if (from > to) return;
  bool changed = false;
  for (int32 i = 0; i < CountItems(); i++) {
    bool inside = i >= from && i <= to;
    if (inside) {
      changed = SetSelected(i, true) || changed;
    } else if (!extend) {
      changed = SetSelected(i, false) || changed;
    }
  }
  SelectionDone(changed);
}

bool BListView::IsItemSelected(int32 index) const {
  BListItem* item = ItemAt(index);
  return item != nullptr && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 i) const {
  if (i < 0) return -1;
  for (int32 at = 0; at < CountItems(); at++) {
    // The count goes down on selected rows only. With rows 2, 5 and 6 selected and i = 1, row 2
    // lowers it to 0 and row 5 is returned.
    if (fItems[static_cast<size_t>(at)]->IsSelected() && i-- == 0) return at;
  }
  return -1;
}

void BListView::Deselect(int32 index) { SelectionDone(SetSelected(index, false)); }

// The range 0 to -1 is empty, so no row is spared.
void BListView::DeselectAll() { DeselectExcept(0, -1); }

void BListView::DeselectExcept(int32 exceptFrom, int32 exceptTo) {
  bool changed = false;
  for (int32 i = 0; i < CountItems(); i++) {
    if (i >= exceptFrom && i <= exceptTo) continue;
    changed = SetSelected(i, false) || changed;
  }
  SelectionDone(changed);
}

// ---- messages ----------------------------------------------------------------------------

void BListView::SetSelectionMessage(BMessage* message) {
  // Setting the message already held must do nothing, as reset() with the same pointer would
  // delete it and keep the dangling pointer.
  if (message != fSelectionMessage.get()) fSelectionMessage.reset(message);
}

void BListView::SetInvocationMessage(BMessage* message) { SetMessage(message); }

uint32 BListView::SelectionCommand() const {
  return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}

status_t BListView::Invoke(BMessage* message) {
  BMessage copy;
  // The indices go into a copy, so the stored message doesn't gather those of earlier sends.
  if (!StampedCopy(message, this, "index", &copy)) return B_BAD_VALUE;
  if (fType == B_SINGLE_SELECTION_LIST) {
    copy.AddInt32("index", CurrentSelection());
  } else {
    for (int32 i = 0; i < CountItems(); i++) {
      if (fItems[static_cast<size_t>(i)]->IsSelected()) copy.AddInt32("index", i);
    }
  }
  return BInvoker::Invoke(&copy);
}

bool BListView::InitiateDrag(BPoint, int32, bool) { return false; }

// ---- the mouse --------------------------------------------------------------------------

void BListView::MouseDown(BPoint where) {
  if ((Flags() & B_NAVIGABLE) != 0) MakeFocus(true);
  // These defaults, a single click without modifiers, stand when no event is being handled.
  int32 clicks = 1;
  int32 mods = 0;
  if (BMessage* m = Current(this)) {
    m->FindInt32("clicks", &clicks);
    m->FindInt32("modifiers", &mods);
  }
  uint32 modifiers = static_cast<uint32>(mods);
  bool multiple = fType == B_MULTIPLE_SELECTION_LIST;
  fTrack = Tracking();
  int32 index = IndexOf(where);
  BListItem* item = ItemAt(index);
  if (item == nullptr) {
    // A click below the rows clears the selection, unless it is to extend.
    if (!multiple || (modifiers & (B_SHIFT_KEY | kToggleKeys)) == 0) DeselectAll();
    fLastClickIndex = -1;
    return;
  }
  bool wasSelected = item->IsSelected();
  BPoint d = where - fLastClickWhere;
  // The row must still be selected, so a second click on a row that the first one toggled off is
  // no double-click. Clicks at (10,10) and (14,13) are 5 apart and count; 6 apart is too far.
  // Clearing the last index makes a third click start anew.
  if (clicks >= 2 && index == fLastClickIndex && wasSelected &&
      std::hypot(d.x, d.y) < kDoubleClickDistance) {
    fLastClickIndex = -1;
    Invoke();
    return;
  }
  fLastClickIndex = index;
  fLastClickWhere = where;
  if (!item->IsEnabled()) return;
  if (multiple && (modifiers & B_SHIFT_KEY) != 0) {
    // The anchor stays put, so later Shift clicks pivot on it: with anchor 2, a click on 5 selects
    // 2 to 5, and a next one on 1 selects 1 to 2. A toggle key held as well keeps the rows outside
    // the range.
    Select(fAnchor >= 0 ? fAnchor : index, index, (modifiers & kToggleKeys) != 0);
    fCursor = index;
  } else if (multiple && (modifiers & kToggleKeys) != 0) {
    if (wasSelected) {
      Deselect(index);
    } else {
      Select(index, true);
    }
    fAnchor = fCursor = index;
  } else if (!wasSelected) {
    Select(index);
  } else {
    // A press on the selection keeps it whole, so that all of it can be
    // dragged; the release narrows it to this row.
    fAnchor = fCursor = index;
  }
  fTrack.active = true;
  fTrack.where = where;
  fTrack.index = index;
  fTrack.wasSelected = wasSelected;
  fTrack.narrow = multiple && wasSelected && (modifiers & (B_SHIFT_KEY | kToggleKeys)) == 0;
  // Keeps pointer events coming when the mouse leaves the view, so the release that ends the
  // tracking isn't lost.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BListView::MouseMoved(BPoint where, uint32, const BMessage* dragMessage) {
  if (!fTrack.active || fTrack.dragTried || dragMessage != nullptr) return;
  int32 buttons = 0;
  if (BMessage* m = Current(this)) m->FindInt32("buttons", &buttons);
  // No button is down, so the release went unseen; tracking ends without narrowing the selection.
  if (buttons == 0) {
    fTrack.active = false;
    return;
  }
  BPoint d = where - fTrack.where;
  // Measured from the press, not from the last move: 3 across and 4 down makes 5 and is enough.
  if (std::hypot(d.x, d.y) < kDragDistance) return;
  // InitiateDrag() is asked once per press. If it declines, tracking stays active so that
  // MouseUp() can still narrow the selection.
  fTrack.dragTried = true;
  if (InitiateDrag(fTrack.where, fTrack.index, fTrack.wasSelected)) fTrack.active = false;
}

void BListView::MouseUp(BPoint) {
  if (!fTrack.active) return;
  fTrack.active = false;
  // The row may have been removed since the press.
  if (fTrack.narrow && ItemAt(fTrack.index) != nullptr) Select(fTrack.index);
}

// ---- the keyboard -----------------------------------------------------------------------

int32 BListView::NextEnabled(int32 from, int32 step) const {
  // `from` itself is not tested, so -1 with step 1 begins at the first row and CountItems() with
  // step -1 at the last.
  for (int32 i = from + step; i >= 0 && i < CountItems(); i += step) {
    if (fItems[static_cast<size_t>(i)]->IsEnabled()) return i;
  }
  return -1;
}

// Needs a list that isn't empty and row tops that are up to date; KeyDown() sees to both before
// calling.
int32 BListView::PageTarget(int32 from, int32 direction) const {
  // One view height away from the row, or the last row that way.
  BRect bounds = Bounds();
  float page = bounds.Height() + 1;
  float y = 0;
  if (from < 0) {
    y = direction > 0 ? bounds.bottom : bounds.top;
  } else {
    y = fTops[static_cast<size_t>(from)] + direction * page;
  }
  int32 index = IndexOf(BPoint(0, y));
  if (index < 0) index = direction > 0 ? CountItems() - 1 : 0;
  if (fItems[static_cast<size_t>(index)]->IsEnabled()) return index;
  // On a disabled row, look back toward the start first, but accept only a row that still moves
  // the right way. From row 3 down to a disabled 8 with 4 to 7 disabled too, the search back finds
  // 3, so it goes on past 8 instead.
  int32 near = NextEnabled(index, -direction);
  if (near < 0 || (from >= 0 && (near - from) * direction <= 0)) {
    near = NextEnabled(index, direction);
  }
  return near;
}

void BListView::KeySelect(int32 index, bool extend) {
  // The searches give -1 when no enabled row is left that way; the selection then stays.
  if (ItemAt(index) == nullptr) return;
  if (extend && fType == B_MULTIPLE_SELECTION_LIST) {
    // The range is rebuilt from the anchor each time, so it can shrink: with anchor 2 and cursor
    // 5, Shift and Up leave 2 to 4.
    Select(fAnchor >= 0 ? fAnchor : index, index, false);
    fCursor = index;
  } else {
    Select(index);
  }
  ScrollToIndex(index);
}

void BListView::KeyDown(const char* bytes, int32 numBytes) {
  if (numBytes != 1 || fItems.empty()) {
    // Enter and Space invoke even an empty list, and the key is then passed on as well.
    if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) Invoke();
    BView::KeyDown(bytes, numBytes);
    return;
  }
  int32 mods = 0;
  if (BMessage* m = Current(this)) m->FindInt32("modifiers", &mods);
  bool extend = (mods & B_SHIFT_KEY) != 0;
  Layout();
  // The cursor counts only while its row is selected; otherwise movement starts at the first
  // selected row, or at -1 when there is none.
  int32 cursor = CurrentSelection() >= 0 && IsItemSelected(fCursor) ? fCursor : CurrentSelection();
  switch (bytes[0]) {
    case B_UP_ARROW:
      KeySelect(cursor < 0 ? NextEnabled(-1, 1) : NextEnabled(cursor, -1), extend);
      return;
    case B_DOWN_ARROW:
      KeySelect(cursor < 0 ? NextEnabled(-1, 1) : NextEnabled(cursor, 1), extend);
      return;
    case B_HOME:
      KeySelect(NextEnabled(-1, 1), extend);
      return;
    case B_END:
      KeySelect(NextEnabled(CountItems(), -1), extend);
      return;
    case B_PAGE_UP:
      KeySelect(PageTarget(cursor, -1), extend);
      return;
    case B_PAGE_DOWN:
      KeySelect(PageTarget(cursor, 1), extend);
      return;
    case B_ENTER:
    case B_SPACE:
      Invoke();
      return;
    default:
      BView::KeyDown(bytes, numBytes);
      return;
  }
}
