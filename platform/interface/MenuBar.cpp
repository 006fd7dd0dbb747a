/*
 * Fits a bar of titles into its window and starts the tracking that opens their menus. A mouse
 * press or a call to _Open() passes the same checks and reaches StartTracking(), which invokes a
 * title without a submenu at once and gives the others to a MenuTracker. A window has one tracker
 * at a time, and while it exists new requests are ignored. Leaving the window closes the bar's
 * menus and takes back its shortcuts. With pop-up placement on, the bar draws itself as a menu
 * field.
 */
#include "interface/MenuBar.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/MenuItem.h"
#include "interface/Window.h"
#include "interface/private/MenuTracker.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/WindowPrivate.h"

#include <cmath>

namespace {

constexpr float kArrowWidth = 16;  // a menu field's pop-up arrow

}  // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout) {
  MoveTo(frame.LeftTop());
  ResizeTo(frame.Width(), frame.Height());
  SetResizingMode(resizingMode);
  SetResizeToFit(resizeToFit);
}

BMenuBar::~BMenuBar() { EndTracking(); }

void BMenuBar::EndTracking() {
  BWindow* window = Window();
  MenuTracker* tracker = window != nullptr ? WindowPrivate::MenuTrackerOf(window) : nullptr;
  // A tracker that serves another bar of the window is left alone.
  if (tracker == nullptr || tracker->Bar() != this) return;
  tracker->Dismiss();
  WindowPrivate::SetMenuTracker(window, nullptr);  // deletes it
}

void BMenuBar::AttachedToWindow() {
  BMenu::AttachedToWindow();
  if (ResizeToFit() && Layout() == B_ITEMS_IN_ROW) {
    float height = 0;
    GetPreferredSize(nullptr, &height);
    float width = Bounds().Width();
    // All bits of the mask must be set; a test for nonzero could also match a bar that follows one
    // side, which must keep its width and place.
    if ((ResizingMode() & B_FOLLOW_LEFT_RIGHT) == B_FOLLOW_LEFT_RIGHT) {
      width = Parent() != nullptr ? Parent()->Bounds().Width() : Window()->Bounds().Width();
      MoveTo(0, Frame().top);
    }
    ResizeTo(width, height);
  }
  _RegisterShortcuts(Window(), true);
  // The first bar attached becomes the key menu bar; a menu field never does.
  if (Window()->KeyMenuBar() == nullptr && !fPopUpPlacement) Window()->SetKeyMenuBar(this);
}

void BMenuBar::DetachedFromWindow() {
  // Menus close while Window() still leads to the tracker.
  EndTracking();
  if (Window()->KeyMenuBar() == this) Window()->SetKeyMenuBar(nullptr);
  _RegisterShortcuts(Window(), false);
  BMenu::DetachedFromWindow();
}

void BMenuBar::Draw(BRect updateRect) {
  if (!fPopUpPlacement) {
    BMenu::Draw(updateRect);
    return;
  }
  // A menu field's face: the title in a raised box with the pop-up arrow.
  rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
  uint32 state = 0;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  if (_Highlighted() >= 0) state |= ControlLook::kPressed;
  // The focus of a menu field is held by the parent view, not by the bar.
  if (Parent() != nullptr && Parent()->IsFocus() && Window()->IsActive())
    state |= ControlLook::kFocused;
  BRect frame = Bounds();
  ControlLook::DrawMenuFieldFrame(this, frame, base, state);
  BMenuItem* item = ItemAt(0);
  // In a frame from 0 to 119 the text runs from 6 to 103, where the arrow begins.
  BRect text(frame.left + kFieldTextInset, frame.top, frame.right - kArrowWidth, frame.bottom);
  if (item != nullptr) {
    // A title too long for the field stops short of the arrow.
    BRegion clip;
    clip.Set(text);
    ConstrainClippingRegion(&clip);
    ControlLook::DrawLabel(this, item->Label(), text, base, state & ControlLook::kDisabled,
                           B_ALIGN_LEFT);
    // The clipping must be lifted before the arrow is drawn, as the arrow lies outside the text's
    // area.
    ConstrainClippingRegion(nullptr);
  }
  BRect arrow(frame.right - kArrowWidth, frame.top, frame.right - 2, frame.bottom);
  ControlLook::DrawPopUpArrow(this, arrow, ControlLook::LabelColor(base, state));
}

void BMenuBar::MouseDown(BPoint where) {
  if (Window() == nullptr || WindowPrivate::MenuTrackerOf(Window()) != nullptr || !IsEnabled())
    return;
  // A menu field opens its one title wherever it is pressed.
  int32 index = fPopUpPlacement ? 0 : _ItemIndexAt(where);
  if (index < 0) return;
  StartTracking(index, true, false, ConvertToScreen(where));
}

void BMenuBar::_Open(int32 index, bool pressed, bool select, BPoint screen) {
  if (Window() == nullptr || WindowPrivate::MenuTrackerOf(Window()) != nullptr || !IsEnabled())
    return;
  StartTracking(index, pressed, select, screen);
}

void BMenuBar::StartTracking(int32 index, bool pressed, bool select, BPoint screen) {
  BMenuItem* item = ItemAt(index);
  // Also catches an index out of range given to _Open().
  if (item == nullptr) return;
  BWindow* window = Window();
  if (item->Submenu() == nullptr) {
    // A title of its own: a click invokes it.
    if (!item->IsEnabled()) return;
    window->MenusBeginning();
    item->Invoke();
    // Posted rather than called, so the window handles the end after this call has returned. The
    // disabled case leaves before MenusBeginning(), which keeps the two paired.
    window->PostMessage(kMsgMenusEnded);
    return;
  }
  // Comes before the tracker starts, so that the window can update its items before they show.
  window->MenusBeginning();
  auto* tracker = new MenuTracker(window, this);
  tracker->Start(index, pressed, select, screen);
}
