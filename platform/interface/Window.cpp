#include "interface/Window.h"

#include "app/Application.h"
#include "app/Message.h"
#include "interface/Button.h"
#include "interface/Screen.h"
#include "interface/View.h"
#include "interface/backend/DisplayServer.h"
#include "interface/backend/PaintState.h"
#include "interface/backend/ServerProtocol.h"
#include "interface/backend/ServerWindow.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kMaxSide = 16383;
constexpr int32 kIdleRounds = 1000;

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

uint32 NormalKey(uint32 key) {
  return key < 0x80 ? static_cast<uint32>(std::tolower(static_cast<int>(key))) : key;
}

constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;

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

void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel,
                   uint32 flags, uint32 workspace) {
  DisplayServer* server = DisplayServer::Get();
  fScale = server->Scale();
  fTitle = title != nullptr ? title : "";
  fLook = look;
  fFeel = feel;
  fFlags = flags;
  auto finite = [](float v, float fallback) { return std::isfinite(v) ? std::round(v) : fallback; };
  float left = finite(frame.left, 0);
  float top = finite(frame.top, 0);
  float width = std::clamp(finite(frame.right, left) - left, 0.0F, kMaxSide / fScale);
  float height = std::clamp(finite(frame.bottom, top) - top, 0.0F, kMaxSide / fScale);
  fFrame = BRect(left, top, left + width, top + height);
  fMinWidth = 0;
  fMaxWidth = kMaxSide;
  fMinHeight = 0;
  fMaxHeight = kMaxSide;
  fMaxZoomWidth = kMaxSide;
  fMaxZoomHeight = kMaxSide;
  std::fill(std::begin(fAlignment), std::end(fAlignment), 0);
  fShowLevel = 1;
  fMinimized = false;
  fActive = false;
  fStarted = false;
  fFocus = nullptr;
  fCapture = nullptr;
  fCaptureInside = false;
  fMouseView = nullptr;
  fDefaultButton = nullptr;
  fPulseViews = 0;
  fPulseRate = 500000;
  fUpdatePosted = false;
  fUpdateMissed = false;
  fInUpdate = false;
  fDrew = false;
  fClipStamp = 1;
  fDispatched = 0;
  fMessenger = BMessenger(this);

  ServerWindow::State state;
  state.frame = fFrame;
  state.title = fTitle;
  state.look = look;
  state.feel = feel;
  state.flags = flags;
  state.workspaces = workspace;
  fServerWindow = server->AddWindow(fMessenger, state);
  fWorkspaces = workspace == B_CURRENT_WORKSPACE ? (1U << std::clamp(current_workspace(), 0, 31))
                                                 : workspace;
  rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
  {
    Framebuffer& fb = fServerWindow->Buffer();
    std::lock_guard<std::mutex> lock(fb.Mutex());
    IntRect device = IntRect::FromRect(Bounds(), fScale);
    fb.Resize(device.Width(), device.Height(), PaintState::Pack(panel) | 0xff000000);
  }
  server->SetSizeLimits(fServerWindow->Id(), fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);

  fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  fTopView->SetViewColor(panel);
  fTopView->AttachTo(this);
  fTopView->Invalidate();
  InstallDefaultShortcuts();
  BApplication::RegisterWindow(this, this);
}

BWindow::~BWindow() {
  BApplication::UnregisterWindow(this);
  if (fTopView != nullptr) {
    fTopView->DetachFrom();
    delete fTopView;
    fTopView = nullptr;
  }
  for (Shortcut& s : fShortcuts) delete s.message;
  fShortcuts.clear();
  if (DisplayServer* server = DisplayServer::Running()) server->RemoveWindow(fServerWindow->Id());
}

// ---- looper ---------------------------------------------------------------------------

void BWindow::Quit() {
  if (!IsLocked()) {
    std::fprintf(stderr, "BWindow::Quit: the window must be locked\n");
    return;
  }
  if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), false);
  if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr) {
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  }
  BLooper::Quit();
}

void BWindow::MessageReceived(BMessage* message) {
  BLooper::MessageReceived(message);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
  if (message == nullptr) return;
  if (message->what == kMsgIdleMarker) {
    HandleIdleMarker(message);
    return;
  }
  fDispatched++;
  if (message->WasDropped()) {
    BView* view = FindView(ConvertFromScreen(message->DropPoint()));
    BLooper::DispatchMessage(message, view != nullptr ? static_cast<BHandler*>(view) : this);
  } else {
    switch (message->what) {
      case B_MOUSE_DOWN:
      case B_MOUSE_UP:
      case B_MOUSE_MOVED:
      case B_MOUSE_WHEEL_CHANGED:
        HandleMouse(message);
        break;
      case B_KEY_DOWN:
      case B_KEY_UP:
        HandleKey(message);
        break;
      case B_WINDOW_ACTIVATED: {
        bool active = false;
        if (message->FindBool("active", &active) != B_OK) break;
        fActive = active;
        WindowActivated(active);
        std::vector<BView*> views{fTopView};
        for (size_t i = 0; i < views.size(); i++) {
          for (BView* child : views[i]->fChildren) views.push_back(child);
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
        if (message->FindFloat("width", &w) != B_OK || message->FindFloat("height", &h) != B_OK) break;
        if (w != fFrame.Width() || h != fFrame.Height()) ApplySize(w, h);
        FrameResized(w, h);
        break;
      }
      case B_WINDOW_MOVED: {
        BPoint where;
        if (message->FindPoint("where", &where) != B_OK) break;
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
        if (message->FindInt32("old", &oldSet) == B_OK && message->FindInt32("new", &newSet) == B_OK) {
          fWorkspaces = static_cast<uint32>(newSet);
          WorkspacesChanged(static_cast<uint32>(oldSet), static_cast<uint32>(newSet));
        }
        break;
      }
      case B_PULSE: {
        fServerWindow->pulsePending.store(false);
        std::vector<BView*> views{fTopView};
        for (size_t i = 0; i < views.size(); i++) {
          if (views[i]->fHideCount > 0) continue;
          for (BView* child : views[i]->fChildren) views.push_back(child);
          if ((views[i]->fFlags & B_PULSE_NEEDED) != 0) views[i]->Pulse();
        }
        break;
      }
      case kMsgWindowUpdate:
        DoUpdate();
        break;
      default:
        BLooper::DispatchMessage(message, handler);
        break;
    }
  }
  if (fUpdateMissed) DoUpdate();
}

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
    Flush();
    release_sem(sem);
    return;
  }
  BMessage again(kMsgIdleMarker);
  again.AddInt32("sem", sem);
  again.AddInt32("rounds", rounds + 1);
  again.AddInt64("mark", fDispatched);
  if (fMessenger.SendMessage(&again, static_cast<BHandler*>(nullptr), 0) != B_OK) release_sem(sem);
}

// ---- input routing -----------------------------------------------------------------------

BView* BWindow::ViewAt(BView* view, BPoint where) const {
  if (view->fHideCount > 0 || !view->VisibleInWindow().Contains(where)) return nullptr;
  for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it) {
    if (BView* hit = ViewAt(*it, where)) return hit;
  }
  return view;
}

BView* BWindow::FindView(BPoint point) const {
  return ViewAt(fTopView, point);
}

void BWindow::HandleMouse(BMessage* message) {
  BPoint where;
  uint32 buttons = 0;
  {
    int32 b = 0;
    if (message->FindInt32("buttons", &b) == B_OK) buttons = static_cast<uint32>(b);
  }
  if (message->FindPoint("where", &where) != B_OK) {
    fServerWindow->GetMouse(&where, nullptr);
  }
  // The view that gets the event finds "where" in its own coordinates in
  // the current message too.
  auto local = [message, where](BView* view) {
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
      BView* view = fCapture != nullptr ? fCapture : FindView(where);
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
  if (message->FindInt64(kFieldMoveSerial, &serial) == B_OK && fServerWindow->MoveIsStale(serial)) {
    return;  // a newer position follows
  }
  BMessage drag;
  const BMessage* dragMessage = message->FindMessage(kFieldDragMessage, &drag) == B_OK ? &drag : nullptr;
  if (fCapture != nullptr) {
    BView* view = fCapture;
    bool inside = view->VisibleInWindow().Contains(where);
    uint32 transit = inside ? (fCaptureInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                            : (fCaptureInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
    fCaptureInside = inside;
    view->MouseMoved(local(view), transit, dragMessage);
    return;
  }
  BView* over = FindView(where);
  if (over != fMouseView) {
    BView* left = fMouseView;
    fMouseView = over;
    if (left != nullptr) left->MouseMoved(where - left->OffsetInWindow(), B_EXITED_VIEW, dragMessage);
    if (over != nullptr && fMouseView == over) {
      over->MouseMoved(where - over->OffsetInWindow(), B_ENTERED_VIEW, dragMessage);
    }
    return;
  }
  if (over != nullptr) over->MouseMoved(local(over), B_INSIDE_VIEW, dragMessage);
}

void BWindow::HandleKey(BMessage* message) {
  const char* bytes = nullptr;
  if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == 0) return;
  int32 mods = 0;
  message->FindInt32("modifiers", &mods);
  int32 length = static_cast<int32>(std::strlen(bytes));
  if (message->what == B_KEY_UP) {
    if (fFocus != nullptr) fFocus->KeyUp(bytes, length);
    return;
  }
  uint32 modifiers = static_cast<uint32>(mods);
  if ((modifiers & B_COMMAND_KEY) != 0 && HandleShortcut(bytes, modifiers)) return;
  if (bytes[0] == B_TAB && length == 1 &&
      (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0 &&
      NavigateFocus((modifiers & B_SHIFT_KEY) != 0)) {
    return;
  }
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
  fShortcuts.push_back(Shortcut{'q', 0, new BMessage(B_QUIT_REQUESTED), nullptr, 1});
  if ((fFlags & B_NOT_CLOSABLE) == 0) {
    fShortcuts.push_back(Shortcut{'w', 0, new BMessage(B_QUIT_REQUESTED), nullptr, 0});
  }
  fShortcuts.push_back(Shortcut{'x', 0, new BMessage(B_CUT), nullptr, 2});
  fShortcuts.push_back(Shortcut{'c', 0, new BMessage(B_COPY), nullptr, 2});
  fShortcuts.push_back(Shortcut{'v', 0, new BMessage(B_PASTE), nullptr, 2});
  fShortcuts.push_back(Shortcut{'a', 0, new BMessage(B_SELECT_ALL), nullptr, 2});
}

BWindow::Shortcut* BWindow::FindShortcut(uint32 key, uint32 modifiers) {
  uint32 k = NormalKey(key);
  uint32 m = modifiers & kShortcutModifiers;
  for (Shortcut& s : fShortcuts) {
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
  RemoveShortcut(key, modifiers);
  fShortcuts.push_back(Shortcut{NormalKey(key), modifiers & kShortcutModifiers, message,
                                target == this ? nullptr : target, 0});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
  BAutolock lock(this);
  if (Shortcut* s = FindShortcut(key, modifiers)) {
    delete s->message;
    fShortcuts.erase(fShortcuts.begin() + (s - fShortcuts.data()));
  }
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const {
  return const_cast<BWindow*>(this)->FindShortcut(key, modifiers) != nullptr;
}

bool BWindow::HandleShortcut(const char* bytes, uint32 modifiers) {
  uint32 key = static_cast<unsigned char>(bytes[0]);
  if (bytes[1] != 0 || FindShortcut(key, modifiers) == nullptr) return false;
  MenusBeginning();
  // The hook may have changed the shortcuts; look again.
  Shortcut* s = FindShortcut(key, modifiers);
  if (s != nullptr) {
    BMessage copy(*s->message);
    copy.AddInt64("when", system_time());
    switch (s->kind) {
      case 1:
        if (be_app != nullptr) be_app_messenger.SendMessage(&copy);
        break;
      case 2:
        PostMessage(&copy, static_cast<BHandler*>(nullptr));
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

// ---- focus ------------------------------------------------------------------------------------

void BWindow::SetFocusView(BView* view) {
  if (view != nullptr && view->fWindow != this) return;
  if (view == fFocus) return;
  BView* old = fFocus;
  fFocus = view;
  SetPreferredHandler(view);
  if (old != nullptr) old->MakeFocus(false);
}

bool BWindow::NavigateFocus(bool backwards) {
  std::vector<BView*> order;
  std::vector<BView*> stack{fTopView};
  while (!stack.empty()) {
    BView* v = stack.back();
    stack.pop_back();
    if (v->fHideCount > 0) continue;
    if (v != fTopView && (v->fFlags & B_NAVIGABLE) != 0) order.push_back(v);
    for (auto it = v->fChildren.rbegin(); it != v->fChildren.rend(); ++it) stack.push_back(*it);
  }
  if (order.empty()) return false;
  auto it = std::find(order.begin(), order.end(), fFocus);
  size_t n = order.size();
  size_t next = 0;
  if (it == order.end()) {
    next = backwards ? n - 1 : 0;
  } else {
    size_t at = static_cast<size_t>(it - order.begin());
    next = backwards ? (at + n - 1) % n : (at + 1) % n;
  }
  order[next]->MakeFocus(true);
  return true;
}

void BWindow::ViewDetached(BView* view) {
  if (fFocus == view) {
    fFocus = nullptr;
    SetPreferredHandler(nullptr);
  }
  if (fCapture == view) fCapture = nullptr;
  if (fMouseView == view) fMouseView = nullptr;
  if (static_cast<BView*>(fDefaultButton) == view) fDefaultButton = nullptr;
  for (Shortcut& s : fShortcuts) {
    if (s.target == view) s.target = nullptr;
  }
  BumpClipStamp();
}

void BWindow::SetDefaultButton(BButton* button) {
  BAutolock lock(this);
  if (button == fDefaultButton) return;
  BButton* old = fDefaultButton;
  fDefaultButton = button != nullptr && button->Window() == this ? button : nullptr;
  if (old != nullptr) old->MakeDefault(false);
  if (fDefaultButton != nullptr) fDefaultButton->MakeDefault(true);
}

// ---- hooks ---------------------------------------------------------------------------------

void BWindow::WindowActivated(bool) {}
void BWindow::WorkspacesChanged(uint32, uint32) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}

void BWindow::Minimize(bool minimize) {
  BAutolock lock(this);
  if ((fFlags & B_NOT_MINIMIZABLE) != 0 && minimize) return;
  fMinimized = minimize;
  if (DisplayServer* server = DisplayServer::Running()) server->Minimize(fServerWindow->Id(), minimize);
}

void BWindow::Zoom(BPoint origin, float width, float height) {
  MoveTo(origin);
  ResizeTo(width, height);
}

void BWindow::Zoom() {
  BAutolock lock(this);
  BRect screen = BScreen(this).Frame();
  float width = std::min({fMaxZoomWidth, fMaxWidth, screen.right - fFrame.left});
  float height = std::min({fMaxZoomHeight, fMaxHeight, screen.bottom - fFrame.top});
  width = std::max(width, fMinWidth);
  height = std::max(height, fMinHeight);
  if (fFrame.Width() == width && fFrame.Height() == height && fPreviousFrame.IsValid()) {
    BRect back = fPreviousFrame;
    fPreviousFrame = BRect();
    Zoom(back.LeftTop(), back.Width(), back.Height());
    return;
  }
  fPreviousFrame = fFrame;
  Zoom(fFrame.LeftTop(), width, height);
}

// ---- visibility ----------------------------------------------------------------------------

void BWindow::Show() {
  BAutolock lock(this);
  fShowLevel--;
  if (fShowLevel != 0) return;
  if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), true);
  if (!fStarted) {
    fStarted = true;
    Run();
  }
}

void BWindow::Hide() {
  BAutolock lock(this);
  fShowLevel++;
  if (fShowLevel != 1) return;
  if (DisplayServer* server = DisplayServer::Running()) server->Show(fServerWindow->Id(), false);
}

bool BWindow::IsHidden() const {
  return fShowLevel > 0;
}

bool BWindow::IsMinimized() const {
  return fMinimized;
}

void BWindow::Activate(bool active) {
  if (!active) return;
  BAutolock lock(this);
  if (fMinimized) fMinimized = false;
  if (DisplayServer* server = DisplayServer::Running()) server->Activate(fServerWindow->Id());
}

bool BWindow::IsActive() const {
  return fActive;
}

// ---- geometry ---------------------------------------------------------------------------------

BRect BWindow::Frame() const {
  return fFrame;
}

BRect BWindow::Bounds() const {
  return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveBy(float dx, float dy) {
  MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BWindow::MoveTo(BPoint where) {
  MoveTo(where.x, where.y);
}

void BWindow::MoveTo(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  BAutolock lock(this);
  BPoint where(std::round(x), std::round(y));
  if (where == fFrame.LeftTop()) return;
  fFrame.OffsetTo(where);
  if (DisplayServer* server = DisplayServer::Running()) server->MoveTo(fServerWindow->Id(), where);
}

void BWindow::ResizeBy(float dw, float dh) {
  ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void BWindow::ResizeTo(float width, float height) {
  if (!std::isfinite(width) || !std::isfinite(height)) return;
  BAutolock lock(this);
  width = std::round(std::clamp(width, fMinWidth, fMaxWidth));
  height = std::round(std::clamp(height, fMinHeight, fMaxHeight));
  width = std::clamp(width, 0.0F, kMaxSide / fScale);
  height = std::clamp(height, 0.0F, kMaxSide / fScale);
  if (width == fFrame.Width() && height == fFrame.Height()) return;
  ApplySize(width, height);
  if (DisplayServer* server = DisplayServer::Running()) server->ResizeTo(fServerWindow->Id(), width, height);
}

void BWindow::ApplySize(float width, float height) {
  float dw = width - fFrame.Width();
  float dh = height - fFrame.Height();
  fFrame.right = fFrame.left + width;
  fFrame.bottom = fFrame.top + height;
  {
    Framebuffer& fb = fServerWindow->Buffer();
    std::lock_guard<std::mutex> lock(fb.Mutex());
    IntRect device = IntRect::FromRect(Bounds(), fScale);
    fb.Resize(device.Width(), device.Height(), PaintState::Pack(fTopView->ViewColor()) | 0xff000000);
  }
  BumpClipStamp();
  fTopView->Relocate(Bounds());
  (void)dw;
  (void)dh;
  InvalidateWindowRect(Bounds());
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) {
  BAutolock lock(this);
  auto sane = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0F, kMaxSide) : fallback; };
  fMinWidth = sane(minWidth, 0);
  fMaxWidth = std::max(fMinWidth, sane(maxWidth, kMaxSide));
  fMinHeight = sane(minHeight, 0);
  fMaxHeight = std::max(fMinHeight, sane(maxHeight, kMaxSide));
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetSizeLimits(fServerWindow->Id(), fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
  }
  float w = std::clamp(fFrame.Width(), fMinWidth, fMaxWidth);
  float h = std::clamp(fFrame.Height(), fMinHeight, fMaxHeight);
  if (w != fFrame.Width() || h != fFrame.Height()) ResizeTo(w, h);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const {
  if (minWidth != nullptr) *minWidth = fMinWidth;
  if (maxWidth != nullptr) *maxWidth = fMaxWidth;
  if (minHeight != nullptr) *minHeight = fMinHeight;
  if (maxHeight != nullptr) *maxHeight = fMaxHeight;
}

void BWindow::SetZoomLimits(float maxWidth, float maxHeight) {
  fMaxZoomWidth = std::isfinite(maxWidth) ? std::clamp(maxWidth, 0.0F, kMaxSide) : kMaxSide;
  fMaxZoomHeight = std::isfinite(maxHeight) ? std::clamp(maxHeight, 0.0F, kMaxSide) : kMaxSide;
}

status_t BWindow::SetWindowAlignment(window_alignment mode, int32 h, int32 hOffset, int32 width,
                                     int32 widthOffset, int32 v, int32 vOffset, int32 height,
                                     int32 heightOffset) {
  if (mode != B_BYTE_ALIGNMENT && mode != B_PIXEL_ALIGNMENT) return B_BAD_VALUE;
  int32 values[9] = {static_cast<int32>(mode), h, hOffset, width, widthOffset, v, vOffset, height,
                     heightOffset};
  // Each alignment is 0 (none) or positive, each offset within its step.
  for (int32 i = 1; i < 9; i += 2) {
    int32 step = values[i];
    int32 offset = values[i + 1];
    if (step < 0 || offset < 0 || (step > 1 && offset >= step) || (step <= 1 && offset > 0)) {
      return B_BAD_VALUE;
    }
  }
  BAutolock lock(this);
  std::copy(std::begin(values), std::end(values), fAlignment);
  return B_OK;
}

status_t BWindow::GetWindowAlignment(window_alignment* mode, int32* h, int32* hOffset,
                                     int32* width, int32* widthOffset, int32* v, int32* vOffset,
                                     int32* height, int32* heightOffset) const {
  if (mode != nullptr) *mode = static_cast<window_alignment>(fAlignment[0]);
  int32* out[8] = {h, hOffset, width, widthOffset, v, vOffset, height, heightOffset};
  for (int32 i = 0; i < 8; i++) {
    if (out[i] != nullptr) *out[i] = fAlignment[i + 1];
  }
  return B_OK;
}

BPoint BWindow::ConvertToScreen(BPoint point) const {
  return point + fFrame.LeftTop();
}

void BWindow::ConvertToScreen(BPoint* point) const {
  if (point != nullptr) *point += fFrame.LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const {
  return rect.OffsetByCopy(fFrame.left, fFrame.top);
}

void BWindow::ConvertToScreen(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(fFrame.left, fFrame.top);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const {
  return point - fFrame.LeftTop();
}

void BWindow::ConvertFromScreen(BPoint* point) const {
  if (point != nullptr) *point -= fFrame.LeftTop();
}

BRect BWindow::ConvertFromScreen(BRect rect) const {
  return rect.OffsetByCopy(-fFrame.left, -fFrame.top);
}

void BWindow::ConvertFromScreen(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(-fFrame.left, -fFrame.top);
}

// ---- kind --------------------------------------------------------------------------------------

void BWindow::SetTitle(const char* title) {
  BAutolock lock(this);
  fTitle = title != nullptr ? title : "";
  SetName(fTitle.c_str());
  if (DisplayServer* server = DisplayServer::Running()) server->SetTitle(fServerWindow->Id(), fTitle);
}

const char* BWindow::Title() const {
  return fTitle.c_str();
}

status_t BWindow::SetLook(window_look look) {
  BAutolock lock(this);
  fLook = look;
  if (DisplayServer* server = DisplayServer::Running()) server->SetLook(fServerWindow->Id(), fLook, fFeel, fFlags);
  return B_OK;
}

status_t BWindow::SetFeel(window_feel feel) {
  if (feel < B_NORMAL_WINDOW_FEEL || feel > B_FLOATING_ALL_WINDOW_FEEL) return B_BAD_VALUE;
  BAutolock lock(this);
  fFeel = feel;
  if (DisplayServer* server = DisplayServer::Running()) server->SetLook(fServerWindow->Id(), fLook, fFeel, fFlags);
  return B_OK;
}

status_t BWindow::SetFlags(uint32 flags) {
  BAutolock lock(this);
  fFlags = flags;
  if (DisplayServer* server = DisplayServer::Running()) server->SetLook(fServerWindow->Id(), fLook, fFeel, fFlags);
  return B_OK;
}

window_type BWindow::Type() const {
  if (fLook == B_TITLED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_TITLED_WINDOW;
  if (fLook == B_DOCUMENT_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_DOCUMENT_WINDOW;
  if (fLook == B_MODAL_WINDOW_LOOK && fFeel == B_MODAL_APP_WINDOW_FEEL) return B_MODAL_WINDOW;
  if (fLook == B_BORDERED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL) return B_BORDERED_WINDOW;
  if (fLook == B_FLOATING_WINDOW_LOOK && fFeel == B_FLOATING_APP_WINDOW_FEEL) return B_FLOATING_WINDOW;
  return B_UNTYPED_WINDOW;
}

status_t BWindow::SetType(window_type type) {
  window_look look;
  window_feel feel;
  LookAndFeelFor(type, &look, &feel);
  SetLook(look);
  return SetFeel(feel);
}

bool BWindow::IsModal() const {
  return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL ||
         fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const {
  return fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL ||
         fFeel == B_FLOATING_ALL_WINDOW_FEEL;
}

status_t BWindow::AddToSubset(BWindow* window) {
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
  if (window == nullptr || window == this) return B_BAD_VALUE;
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetSubset(fServerWindow->Id(), window->fServerWindow->Id(), false);
  }
  return B_OK;
}

uint32 BWindow::Workspaces() const {
  return fWorkspaces;
}

void BWindow::SetWorkspaces(uint32 workspaces) {
  if (DisplayServer* server = DisplayServer::Running()) server->SetWorkspaces(fServerWindow->Id(), workspaces);
}

// ---- views -------------------------------------------------------------------------------------

void BWindow::AddChild(BView* child, BView* before) {
  BAutolock lock(this);
  fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child) {
  BAutolock lock(this);
  return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const {
  return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const {
  return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const {
  return fTopView->FindView(name);
}

void BWindow::PulseViewsChanged(int32 delta) {
  fPulseViews += delta;
  fServerWindow->pulseRate.store(fPulseViews > 0 ? fPulseRate : 0);
  if (DisplayServer* server = DisplayServer::Running()) server->Run([] {});
}

void BWindow::SetPulseRate(bigtime_t rate) {
  BAutolock lock(this);
  fPulseRate = std::max<bigtime_t>(0, rate);
  PulseViewsChanged(0);
}

// ---- updates --------------------------------------------------------------------------------

void BWindow::InvalidateWindowRect(BRect rect) {
  rect = rect & Bounds();
  if (!rect.IsValid()) return;
  fUpdateRect = fUpdateRect.IsValid() ? (fUpdateRect | rect) : rect;
  if (fUpdatePosted) return;
  fUpdatePosted = true;
  BMessage update(kMsgWindowUpdate);
  // Never waits: a full port leaves the update to the end of the message
  // the window is handling.
  if (fMessenger.SendMessage(&update, static_cast<BHandler*>(nullptr), 0) != B_OK) fUpdateMissed = true;
}

void BWindow::DoUpdate() {
  fUpdatePosted = false;
  fUpdateMissed = false;
  if (!fUpdateRect.IsValid()) return;
  BRect rect = fUpdateRect;
  fUpdateRect = BRect();
  fInUpdate = true;
  fUpdateArea = rect;
  BumpClipStamp();
  DrawTree(fTopView, rect);
  fInUpdate = false;
  BumpClipStamp();
}

void BWindow::DrawTree(BView* view, BRect windowRect) {
  if (view->fHideCount > 0) return;
  BRect area = view->VisibleInWindow() & windowRect;
  if (!area.IsValid()) return;
  BPoint off = view->OffsetInWindow();
  BRect local = area.OffsetByCopy(-off.x, -off.y);
  if (view->fViewColor != B_TRANSPARENT_COLOR) {
    view->PushState();
    view->SetDrawingMode(B_OP_COPY);
    view->SetHighColor(view->fViewColor);
    view->FillRect(local);
    view->PopState();
  }
  if ((view->fFlags & B_WILL_DRAW) != 0) view->Draw(local);
  for (size_t i = 0; i < view->fChildren.size(); i++) DrawTree(view->fChildren[i], windowRect);
  if ((view->fFlags & B_DRAW_ON_CHILDREN) != 0) view->DrawAfterChildren(local);
}

void BWindow::UpdateIfNeeded() {
  if (find_thread(nullptr) != Thread()) return;
  BAutolock lock(this);
  DoUpdate();
}

bool BWindow::NeedsUpdate() const {
  return fUpdateRect.IsValid();
}

void BWindow::Flush() const {
  if (!fDrew) return;
  const_cast<BWindow*>(this)->fDrew = false;
  if (DisplayServer* server = DisplayServer::Running()) server->QueuePresent(*fServerWindow);
}

void BWindow::Sync() const {
  Flush();
  if (DisplayServer* server = DisplayServer::Running()) server->PresentNow(fServerWindow->Id());
}

void BWindow::WillUnlock() {
  Flush();
}
