#include "display/Window.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "display/CommonShortcuts.h"
#include "display/DroppedFiles.h"
#include "display/LifeWindow.h"
#include "interface/InterfaceDefs.h"

namespace ep = engine_protocol;

namespace {

// How long one attempt to send waits before the window looks again whether
// the display is being destroyed.
const bigtime_t kSendRetry = 50000;

}  // namespace

Window::Window(BRect frame, const BMessenger& target, LifeWindow* owner)
    : MinimizingWindow(frame, kTitle, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0,
                       B_CURRENT_WORKSPACE),
      fOnWorkspace(true),
      fMinimized(false),
      fVisible(true),
      fTarget(target),
      fOwner(owner) {
  // The window may shrink but never show more than the bitmap.
  SetSizeLimits(100, frame.right - frame.left, 100, frame.bottom - frame.top);
  // Content left edge and width on 4-byte boundaries of the frame buffer.
  SetWindowAlignment(B_BYTE_ALIGNMENT, 4, 0, 4, 0, 0, 0, 0, 0);
  // The display has the focus at start, and drawing happens here: the Play
  // keys, Undo and Redo work here too, sent to the engine as the menus send
  // them.
  BLooper* engine = nullptr;
  target.Target(&engine);
  if (engine != nullptr) CommonShortcuts::AddTo(this, BMessenger(nullptr, engine), true);
}

void Window::MessageReceived(BMessage* message) {
  if (!DroppedFiles::HandOn(message, true)) MinimizingWindow::MessageReceived(message);
}

bool Window::QuitRequested() {
  fOwner->EnableBuffer(false);
  Notify(ep::kScreenHidden);
  // The display lives as long as the engine wants it: closing only hides it.
  return MinimizingWindow::QuitRequested();
}

void Window::WorkspacesChanged(uint32 /*oldWorkspaces*/, uint32 newWorkspaces) {
  const int32 current = current_workspace();
  fOnWorkspace = current >= 0 && current < 32 && (newWorkspaces >> current & 1) != 0;
  UpdateVisible();
}

void Window::WorkspaceActivated(int32 workspace, bool active) {
  fOnWorkspace = active && workspace == current_workspace();
  UpdateVisible();
}

void Window::Minimize(bool minimize) {
  BWindow::Minimize(minimize);
  fMinimized = minimize;
  UpdateVisible();
}

void Window::WindowActivated(bool active) {
  BWindow::WindowActivated(active);
  // Activation is how a minimized window comes back.
  fMinimized = IsMinimized();
  UpdateVisible();
  Notify(ep::kSetColor);
}

void Window::UpdateVisible() {
  const bool visible = !fMinimized && fOnWorkspace;
  if (visible == fVisible) return;
  fVisible = visible;
  fOwner->EnableBuffer(visible);
  Notify(visible ? ep::kScreenShown : ep::kScreenHidden);
}

// The destructor of the display holds up the engine's thread, which is the
// one that drains the engine's port, until it has this window's lock; an
// unbounded send here would wait for it for ever.
void Window::Send(BMessage* message) {
  while (fTarget.SendMessage(message, static_cast<BHandler*>(nullptr), kSendRetry) == B_TIMED_OUT) {
    if (fOwner->Closing()) return;
  }
}

void Window::Notify(uint32 code) {
  BMessage message(code);
  Send(&message);
}
