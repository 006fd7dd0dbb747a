/*
 * Keeps a window's state on the application's side and passes changes on to the display server,
 * which knows the window by the id of fServerWindow. Init builds the pair and hangs a single top
 * view under the window, and child views go below that one. The first Show that brings the show
 * level to zero starts the looper, after which DispatchMessage routes messages to the menu
 * tracker, the views or the window's hooks. Setters take the window's lock, update the fields and
 * then tell the server if one is running. The destructor takes things down in a fixed order, with
 * the server's window last.
 */
#include "interface/Window.h"

#include "app/Application.h"
#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "interface/View.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/MenuTracker.h"
#include "interface/private/PaintState.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/ToolTipTracker.h"
#include "interface/private/WindowFeels.h"
#include "interface/private/WindowPrivate.h"
#include "interface/private/WindowShortcut.h"
#include "support/Autolock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMaxSide = WindowPrivate::kMaxSide;

// Upper limit on how often the idle marker is queued again, so a window that never falls quiet
// can't block its waiter for good.
constexpr int32 kIdleRounds = 1000;

// Atomic because it can be set on one thread while windows are being started on others.
std::atomic<WindowPrivate::StartedHook> gStartedHook{nullptr};

// Types without a case of their own get the titled look and the normal feel. Type() does the
// reverse mapping, so a new case here needs its counterpart there.
void LookAndFeelFor(window_type type, window_look* look, window_feel* feel) {
  *feel = B_NORMAL_WINDOW_FEEL;
  switch (type) {
    case B_MODAL_WINDOW:
      *look = B_MODAL_WINDOW_LOOK;
      *feel = B_MODAL_APP_WINDOW_FEEL;
      break;
    case B_DOCUMENT_WINDOW:
      *look = B_DOCUMENT_WINDOW_LOOK;
      break;
    case B_BORDERED_WINDOW:
      *look = B_BORDERED_WINDOW_LOOK;
      break;
    case B_FLOATING_WINDOW:
      *look = B_FLOATING_WINDOW_LOOK;
      *feel = B_FLOATING_APP_WINDOW_FEEL;
      break;
    default:
      *look = B_TITLED_WINDOW_LOOK;
      break;
  }
}

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY) {
  window_look look;
  window_feel feel;
  LookAndFeelFor(type, &look, &feel);
  Init(frame, title, look, feel, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title, B_DISPLAY_PRIORITY) {
  Init(frame, title, look, feel, flags, workspace);
}

void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                   uint32 workspace) {
  DisplayServer* server = DisplayServer::Get();
  // Needed before the size is worked out, since the largest side is divided by the scale.
  fScale = server->Scale();
  fTitle = title != nullptr ? title : "";
  fLook = look;
  fFeel = feel;
  fFlags = flags;
  // Rounds to whole units and replaces NaN or infinity with the fallback.
  auto finite = [](float v, float fallback) { return std::isfinite(v) ? std::round(v) : fallback; };
  float left = finite(frame.left, 0);
  float top = finite(frame.top, 0);
  // The width is measured from the cleaned left edge: 10.4 to 109.6 becomes 10 to 110, so 100
  // wide. A right edge that is not finite, or lies left of the left edge, gives width 0 instead of
  // a negative one.
  float width = std::clamp(finite(frame.right, left) - left, 0.0F, kMaxSide / fScale);
  float height = std::clamp(finite(frame.bottom, top) - top, 0.0F, kMaxSide / fScale);
  fFrame = BRect(left, top, left + width, top + height);
  fMinWidth = 0;
  fMaxWidth = kMaxSide;
  fMinHeight = 0;
  fMaxHeight = kMaxSide;
  fMaxZoomWidth = kMaxSide;
  fMaxZoomHeight = kMaxSide;
  // Must be set before AddWindow, which is given this messenger.
  fMessenger = BMessenger(this);

  ServerWindow::State state;
  state.frame = fFrame;
  state.title = fTitle;
  state.look = look;
  state.feel = feel;
  state.flags = flags;
  state.workspaces = workspace;
  fServerWindow = server->AddWindow(fMessenger, state);
  // B_CURRENT_WORKSPACE is turned into a bit mask, so workspace 2 is kept as 1 << 2 = 4. The clamp
  // keeps the shift within the 32 bits. Other values are taken as masks already.
  fWorkspaces =
      workspace == B_CURRENT_WORKSPACE ? (1U << std::clamp(current_workspace(), 0, 31)) : workspace;
  rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
  {
    // The buffer is resized and filled with the panel colour under its mutex, which the enclosing
    // block releases again before the next server call.
    Framebuffer& fb = fServerWindow->Buffer();
    std::lock_guard<std::mutex> lock(fb.Mutex());
    IntRect device = IntRect::FromRect(Bounds(), fScale);
    fb.Resize(device.Width(), device.Height(), PaintState::Pack(panel) | 0xff000000);
  }
  server->SetSizeLimits(fServerWindow->Id(), fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);

  // Root of the view tree. AddChild, FindView and the other tree calls on the window go through
  // it, so it must exist before they are used.
  fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  fTopView->SetViewColor(panel);
  fTopView->AttachTo(this);
  fTopView->Invalidate();
  fToolTips = std::make_unique<ToolTipTracker>(this);
  InstallDefaultShortcuts();
  // Registered last, when the views, tooltips and shortcuts are in place.
  AppRegistry::Default().AddWindow(this, this);
}

BWindow::~BWindow() {
  // Open menus close (the tracker cancels them) before the views they belong to go.
  _SetMenuTracker(nullptr);
  fToolTips.reset();
  // Taken out of the registry before the views are deleted, so it no longer lists a window that is
  // half gone.
  AppRegistry::Default().RemoveWindow(this);
  if (fTopView != nullptr) {
    fTopView->DetachFrom();
    delete fTopView;
    fTopView = nullptr;
  }
  // The window owns the messages of its shortcuts.
  for (WindowShortcut& s : fShortcuts)
    delete s.message;
  fShortcuts.clear();
  if (DisplayServer* server = DisplayServer::Running()) server->RemoveWindow(fServerWindow->Id());
}

// ---- looper ---------------------------------------------------------------------------

void BWindow::Quit() {
  // An unlocked caller gets a report and the window stays open.
  if (!IsLocked()) {
    report_misuse("BWindow::Quit: the window \"%s\" must be locked", Title());
    return;
  }
  if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), false);
  // The application is asked to quit before BLooper::Quit, because that call can delete this
  // window and no member may be used after it.
  if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr) {
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  }
  BLooper::Quit();
}

void BWindow::MessageReceived(BMessage* message) { BLooper::MessageReceived(message); }

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
  if (message == nullptr) return;
  // Handled before the counter goes up, so the marker's own rounds don't count as activity.
  if (message->what == kMsgIdleMarker) {
    HandleIdleMarker(message);
    return;
  }
  fDispatched++;
  // The tooltip tracker sees the message before anyone else and is told whether a menu is open. A
  // kMsgToolTipDue message is meant for it alone and ends here.
  fToolTips->Handle(message, fMenuTracker != nullptr);
  if (message->what == kMsgToolTipDue) return;
  if (message->WasDropped()) {
    // A drop goes to the view under the drop point, not to the handler passed in. The point is in
    // screen coordinates, hence the conversion, and the window itself takes drops that hit no
    // view.
    BView* view = FindView(ConvertFromScreen(message->DropPoint()));
    BLooper::DispatchMessage(message, view != nullptr ? static_cast<BHandler*>(view) : this);
  } else {
    switch (message->what) {
      case B_MOUSE_DOWN:
      case B_MOUSE_UP:
      case B_MOUSE_MOVED:
      case B_MOUSE_WHEEL_CHANGED:
      case B_KEY_DOWN:
      case B_KEY_UP:
        // While a menu is open, its tracker gets the mouse and key messages and the views see none
        // of them. Once it reports that it is done, it is destroyed here.
        if (fMenuTracker != nullptr) {
          fMenuTracker->Handle(message);
          if (fMenuTracker->Done()) _SetMenuTracker(nullptr);
        } else if (message->what == B_KEY_DOWN || message->what == B_KEY_UP) {
          HandleKey(message);
        } else {
          HandleMouse(message);
        }
        break;
      case kMsgMenusEnded:
        MenusEnded();
        break;
      case B_WINDOW_ACTIVATED: {
        bool active = false;
        if (message->FindBool("active", &active) != B_OK) break;
        fActive = active;
        WindowActivated(active);
        // Walks the tree level by level in a list that grows during the loop, which is why it uses
        // an index and not an iterator. The top view is skipped because the window's own hook has
        // already run.
        std::vector<BView*> views{fTopView};
        for (size_t i = 0; i < views.size(); i++) {
          for (BView* child : views[i]->fChildren)
            views.push_back(child);
          if (views[i] != fTopView) views[i]->WindowActivated(active);
        }
        break;
      }
      case B_MINIMIZE: {
        bool minimize = false;
        if (message->FindBool("minimize", &minimize) == B_OK) Minimize(minimize);
        break;
      }
      case B_ZOOM:
        Zoom();
        break;
      case B_WINDOW_RESIZED: {
        float w = 0;
        float h = 0;
        if (message->FindFloat("width", &w) != B_OK || message->FindFloat("height", &h) != B_OK)
          break;
        // The size is applied only if it differs from the stored frame, but the hook below runs
        // either way.
        if (w != fFrame.Width() || h != fFrame.Height()) ApplySize(w, h);
        FrameResized(w, h);
        break;
      }
      case B_WINDOW_MOVED: {
        BPoint where;
        if (message->FindPoint("where", &where) != B_OK) break;
        // Stored before the hook runs, so FrameMoved already finds the new frame.
        fFrame.OffsetTo(where);
        FrameMoved(where);
        break;
      }
      case B_WORKSPACE_ACTIVATED: {
        int32 workspace = 0;
        bool active = false;
        if (message->FindInt32("workspace", &workspace) == B_OK &&
            message->FindBool("active", &active) == B_OK) {
          WorkspaceActivated(workspace, active);
        }
        break;
      }
      case B_WORKSPACES_CHANGED: {
        int32 oldSet = 0;
        int32 newSet = 0;
        if (message->FindInt32("old", &oldSet) == B_OK &&
            message->FindInt32("new", &newSet) == B_OK) {
          // The set travels as an int32 and is cast back to the unsigned mask. As with the frame,
          // it is stored before the hook.
          fWorkspaces = static_cast<uint32>(newSet);
          WorkspacesChanged(static_cast<uint32>(oldSet), static_cast<uint32>(newSet));
        }
        break;
      }
      case B_PULSE: {
        fServerWindow->pulsePending.store(false);
        std::vector<BView*> views{fTopView};
        for (size_t i = 0; i < views.size(); i++) {
          // Skipping a hidden view before its children are added leaves out the whole branch below
          // it.
          if (views[i]->fHideCount > 0) continue;
          for (BView* child : views[i]->fChildren)
            views.push_back(child);
          if ((views[i]->fFlags & B_PULSE_NEEDED) != 0) views[i]->Pulse();
        }
        break;
      }
      case kMsgWindowUpdate:
        DoUpdate();
        break;
      case kMsgDragOutline:
        MoveDragOutline(message);
        break;
      default:
        BLooper::DispatchMessage(message, handler);
        break;
    }
  }
  // If fUpdateMissed is set once the message is done, the update is made up here without waiting
  // for another kMsgWindowUpdate.
  if (fUpdateMissed) DoUpdate();
}

// Releases the semaphore once a full trip through the queue has brought nothing new. Say the
// counter is 7 at first: the marker goes back with mark 7 and round 1. If one message is handled
// meanwhile, 8 differs from 7 and it goes round again with mark 8. If the counter is still 8 on
// its return, the waiter is released.
void BWindow::HandleIdleMarker(BMessage* message) {
  int32 sem = -1;
  int32 rounds = 0;
  int64 mark = -1;
  message->FindInt32("sem", &sem);
  message->FindInt32("rounds", &rounds);
  message->FindInt64("mark", &mark);
  DoUpdate();
  // Idle when nothing else was handled since the marker was queued last:
  // everything before it, and all it caused, has been dealt with.
  if ((rounds > 0 && mark == fDispatched) || rounds >= kIdleRounds) {
    // Flushed before the release, so this is done by the time the waiter goes on.
    Flush();
    release_sem(sem);
    return;
  }
  BMessage again(kMsgIdleMarker);
  again.AddInt32("sem", sem);
  again.AddInt32("rounds", rounds + 1);
  again.AddInt64("mark", fDispatched);
  // The timeout of 0 matters: this thread is the one that empties the queue, so waiting for room
  // in it would hang. If the marker can't be queued, the semaphore is released at once so that the
  // waiter isn't left blocked.
  if (fMessenger.SendMessage(&again, static_cast<BHandler*>(nullptr), 0) != B_OK) release_sem(sem);
}

// ---- hooks ---------------------------------------------------------------------------------

void BWindow::WindowActivated(bool) {}
void BWindow::WorkspacesChanged(uint32, uint32) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
// The one place a tracker ends: it is no longer the window's while it goes.
void BWindow::_SetMenuTracker(MenuTracker* tracker) {
  // The comparison guards against resetting to the tracker already held, which would delete it and
  // keep the dead pointer. Null ends the current one.
  if (tracker != fMenuTracker.get()) fMenuTracker.reset(tracker);
}

void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}

// ---- visibility ----------------------------------------------------------------------------

void BWindow::Show() {
  bool started = false;
  {
    BAutolock lock(this);
    // Show and Hide calls are counted. After two Hides from level 0, the first Show only brings
    // the level from 2 to 1 and the second one shows the window. A surplus Show takes the level to
    // -1, and the next Hide then merely brings it back to 0.
    fShowLevel--;
    if (fShowLevel != 0) return;
    if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), true);
    // The looper is started once. Later Shows only change visibility.
    if (!fStarted) {
      fStarted = true;
      Run();
      started = true;
    }
  }
  // Called after the lock's block has ended, and only for the Show that started the looper.
  if (started) WindowPrivate::WindowStarted(this);
}

void WindowPrivate::SetStartedHook(StartedHook hook) { gStartedHook.store(hook); }

void WindowPrivate::WindowStarted(BWindow* window) {
  // The hook is loaded once into a local, so a change on another thread can't slip in between the
  // test and the call.
  if (StartedHook hook = gStartedHook.load()) hook(window);
}

void BWindow::Hide() {
  BAutolock lock(this);
  fShowLevel++;
  // Only the step from shown to hidden acts. Deeper Hides just raise the count.
  if (fShowLevel != 1) return;
  fToolTips->Hide();
  if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), false);
}

bool BWindow::IsHidden() const { return fShowLevel > 0; }

bool BWindow::IsMinimized() const { return fMinimized; }

void BWindow::Activate(bool active) {
  // Activate(false) does nothing; it doesn't hand the activation to another window.
  if (!active) return;
  BAutolock lock(this);
  if (fMinimized) fMinimized = false;
  if (DisplayServer* server = DisplayServer::Running()) server->Activate(fServerWindow->Id());
}

bool BWindow::IsActive() const { return fActive; }

// ---- kind --------------------------------------------------------------------------------------

void BWindow::SetTitle(const char* title) {
  BAutolock lock(this);
  fTitle = title != nullptr ? title : "";
  // The looper's name follows the title, so both change together with the server's copy.
  SetName(fTitle.c_str());
  if (DisplayServer* server = DisplayServer::Running())
    server->SetTitle(fServerWindow->Id(), fTitle);
}

const char* BWindow::Title() const { return fTitle.c_str(); }

status_t BWindow::SetLook(window_look look) {
  BAutolock lock(this);
  return ApplyLook(look, fFeel, fFlags);
}

status_t BWindow::SetFeel(window_feel feel) {
  // An out-of-range feel is refused before any field changes.
  if (feel < B_NORMAL_WINDOW_FEEL || feel > B_FLOATING_ALL_WINDOW_FEEL) return B_BAD_VALUE;
  BAutolock lock(this);
  return ApplyLook(fLook, feel, fFlags);
}

status_t BWindow::SetFlags(uint32 flags) {
  BAutolock lock(this);
  return ApplyLook(fLook, fFeel, flags);
}

// Shared end of SetLook, SetFeel and SetFlags. Each passes the current values for the parts it
// leaves alone, so the server receives the full set. Without a running server the fields still
// change and the result is B_OK.
status_t BWindow::ApplyLook(window_look look, window_feel feel, uint32 flags) {
  fLook = look;
  fFeel = feel;
  fFlags = flags;
  if (DisplayServer* server = DisplayServer::Running())
    server->SetLook(fServerWindow->Id(), fLook, fFeel, fFlags);
  return B_OK;
}

// Only the pairs that LookAndFeelFor produces count as a type. A document look with a floating
// feel, for example, is B_UNTYPED_WINDOW.
window_type BWindow::Type() const {
  if (fLook == B_TITLED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_TITLED_WINDOW;
  if (fLook == B_DOCUMENT_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_DOCUMENT_WINDOW;
  if (fLook == B_MODAL_WINDOW_LOOK && fFeel == B_MODAL_APP_WINDOW_FEEL) return B_MODAL_WINDOW;
  if (fLook == B_BORDERED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_BORDERED_WINDOW;
  if (fLook == B_FLOATING_WINDOW_LOOK && fFeel == B_FLOATING_APP_WINDOW_FEEL)
    return B_FLOATING_WINDOW;
  return B_UNTYPED_WINDOW;
}

status_t BWindow::SetType(window_type type) {
  window_look look;
  window_feel feel;
  LookAndFeelFor(type, &look, &feel);
  // Look and feel reach the server as two separate updates, and the result returned is that of the
  // second.
  SetLook(look);
  return SetFeel(feel);
}

bool BWindow::IsModal() const { return is_modal_feel(fFeel); }

bool BWindow::IsFloating() const { return is_floating_feel(fFeel); }

status_t BWindow::AddToSubset(BWindow* window) {
  // This window must have one of the two subset feels, and the window it is tied to must have the
  // normal feel.
  if (window == nullptr || window == this || window->Feel() != B_NORMAL_WINDOW_FEEL ||
      (fFeel != B_MODAL_SUBSET_WINDOW_FEEL && fFeel != B_FLOATING_SUBSET_WINDOW_FEEL)) {
    return B_BAD_VALUE;
  }
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetSubset(fServerWindow->Id(), window->fServerWindow->Id(), true);
  }
  return B_OK;
}

status_t BWindow::RemoveFromSubset(BWindow* window) {
  // The feels are not checked here, so a window can still be removed after either feel has
  // changed.
  if (window == nullptr || window == this) return B_BAD_VALUE;
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetSubset(fServerWindow->Id(), window->fServerWindow->Id(), false);
  }
  return B_OK;
}

// ---- views -------------------------------------------------------------------------------------

void BWindow::AddChild(BView* child, BView* before) {
  BAutolock lock(this);
  // The child becomes a child of the top view, so its parent is that view and not the window.
  fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child) {
  BAutolock lock(this);
  return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const { return fTopView->CountChildren(); }

BView* BWindow::ChildAt(int32 index) const { return fTopView->ChildAt(index); }

BView* BWindow::FindView(const char* name) const { return fTopView->FindView(name); }

void BWindow::PulseViewsChanged(int32 delta) {
  fPulseViews += delta;
  // A rate of 0 is published when no view wants pulses. It is stored before the server gets its
  // empty job, so that job runs with the new value in place.
  fServerWindow->pulseRate.store(fPulseViews > 0 ? fPulseRate : 0);
  if (DisplayServer* server = DisplayServer::Running()) server->Run([] {});
}

void BWindow::SetPulseRate(bigtime_t rate) {
  BAutolock lock(this);
  fPulseRate = std::max<bigtime_t>(0, rate);
  // A delta of 0 leaves the count alone and just publishes the new rate. Negative rates were
  // raised to 0 above.
  PulseViewsChanged(0);
}
