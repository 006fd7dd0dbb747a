#include "interface/private/ToolTipTracker.h"

#include "app/Message.h"
#include "app/MessageRunner.h"
#include "interface/View.h"
#include "interface/Window.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/ToolTipView.h"
#include "interface/private/WindowPrivate.h"
#include "kernel/OS.h"

#include <algorithm>

namespace {

// Below the pointer, clear of its picture, so the tip never sits under it.
constexpr float kBelowPointer = 20;
constexpr float kAbovePointer = 6;
// A reminder this close to the end of the rest counts as the end.
constexpr bigtime_t kSlack = 2000;

BRect ScreenFrame() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->ScreenFrame() : BRect(0, 0, 1279, 1023);
}

}  // namespace

ToolTipTracker::ToolTipTracker(BWindow* host) : fHost(host) {}

ToolTipTracker::~ToolTipTracker() {
  fReminder.reset();
  Close();
}

void ToolTipTracker::Handle(BMessage* message, bool menusOpen) {
  switch (message->what) {
    case B_MOUSE_MOVED: {
      int32 buttons = 0;
      message->FindInt32("buttons", &buttons);
      BPoint where;
      if (menusOpen || buttons != 0 || message->HasMessage(kFieldDragMessage) ||
          message->FindPoint("where", &where) != B_OK) {
        Hide();
        return;
      }
      Moved(where);
      return;
    }
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_MINIMIZE:
      Hide();
      return;
    case kMsgToolTipDue:
      Due();
      return;
    default:
      return;
  }
}

void ToolTipTracker::Moved(BPoint where) {
  BView* view = nullptr;
  BString text;
  const bool tip = TipAt(where, &view, &text);
  if (fTip != nullptr) {
    if (tip && view == fView && text == fText) return;  // still on the tip shown
    Close();
  }
  if (!tip) {
    fView = nullptr;
    fText = "";
    fRestSince = 0;
    return;
  }
  // Any move, within the same tip too, starts the rest again; one reminder
  // at a time, which looks again when it comes.
  fView = view;
  fText = text;
  fRestSince = system_time();
  if (fReminder == nullptr) Remind(kDelay);
}

void ToolTipTracker::Due() {
  fReminder.reset();
  if (fView == nullptr || fTip != nullptr || fRestSince == 0) return;
  const bigtime_t left = fRestSince + kDelay - system_time();
  if (left > kSlack) {
    Remind(left);
    return;
  }
  // The pointer may have gone where this window hears nothing of it (to the
  // desktop): the tip shows only where the pointer is now.
  BPoint where;
  uint32 buttons = 0;
  ServerWindow* server = WindowPrivate::ServerWindowOf(fHost);
  if (server == nullptr) return;
  server->GetMouse(&where, &buttons);
  BView* view = nullptr;
  BString text;
  if (buttons != 0 || fHost->IsHidden() || fHost->IsMinimized() || !TipAt(where, &view, &text) ||
      view != fView || text != fText) {
    fView = nullptr;
    fRestSince = 0;
    return;
  }
  Show(where);
}

bool ToolTipTracker::TipAt(BPoint where, BView** view, BString* text) const {
  if (!fHost->Bounds().Contains(where)) return false;
  for (BView* v = fHost->FindView(where); v != nullptr; v = v->Parent()) {
    const BPoint local = v->ConvertFromScreen(fHost->ConvertToScreen(where));
    if (v->GetToolTipAt(local, text) && text->Length() > 0) {
      *view = v;
      return true;
    }
  }
  return false;
}

void ToolTipTracker::Remind(bigtime_t wait) {
  BMessage reminder(kMsgToolTipDue);
  fReminder = std::make_unique<BMessageRunner>(BMessenger(fHost), reminder,
                                               std::max<bigtime_t>(wait, 1), 1);
  if (fReminder->InitCheck() != B_OK) fReminder.reset();
}

void ToolTipTracker::Show(BPoint where) {
  const BPoint size = ToolTipView::PreferredSize(fText.String());
  const BPoint pointer = fHost->ConvertToScreen(where);
  const BRect screen = ScreenFrame();
  BPoint leftTop(pointer.x, pointer.y + kBelowPointer);
  // Kept on the screen: pushed left from the right edge, and above the
  // pointer where there is no room below it.
  if (leftTop.y + size.y > screen.bottom) leftTop.y = pointer.y - kAbovePointer - size.y;
  leftTop.x = std::max(screen.left, std::min(leftTop.x, screen.right - size.x));
  leftTop.y = std::max(screen.top, leftTop.y);
  const BRect frame(leftTop.x, leftTop.y, leftTop.x + size.x, leftTop.y + size.y);
  auto* tip =
      new BWindow(frame, ToolTipView::kName, B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
                  B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE |
                      B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE);
  tip->AddChild(new ToolTipView(tip->Bounds(), fText.String()));
  fTip = tip;
  fTipMessenger = BMessenger(tip);
  tip->Show();
}

void ToolTipTracker::Close() {
  if (fTip == nullptr) return;
  // (A window quit from elsewhere, as all are at the end, is gone already.)
  if (fTipMessenger.LockTarget()) fTip->Quit();
  fTip = nullptr;
  fTipMessenger = BMessenger();
}

void ToolTipTracker::Hide() {
  Close();
  fView = nullptr;
  fText = "";
  fRestSince = 0;
}

void ToolTipTracker::ViewDetached(BView* view) {
  // Each view of a subtree that leaves the window is told of here.
  if (fView == view) Hide();
}

BWindow* ToolTipTracker::Shown() const {
  return fTip != nullptr && fTipMessenger.IsValid() ? fTip : nullptr;
}
