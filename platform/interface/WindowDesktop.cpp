// BWindow and the desktop's window manager: dialogs, frames, the icon.
#include "interface/Window.h"

#include "app/private/AppRegistry.h"
#include "interface/Bitmap.h"
#include "interface/Screen.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/WindowPrivate.h"
#include "kernel/OS.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How long the look for the active window waits for a busy one.
constexpr bigtime_t kActiveLookWait = 50000;

}  // namespace

void BWindow::SetTransientFor(BWindow* window) {
  if (window == this) return;
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetTransientFor(fServerWindow->Id(),
                            window != nullptr ? window->fServerWindow->Id() : -1);
  }
}

BRect BWindow::DecoratorFrame() const {
  BRect frame = Frame();
  DisplayServer* server = DisplayServer::Running();
  if (server == nullptr) return frame;
  const BackendFrameExtents e = server->FrameExtents(fServerWindow->Id());
  // Device pixels to whole frame units, never less than the desktop adds.
  auto units = [this](int32 device) { return std::ceil(static_cast<float>(device) / fScale); };
  frame.left -= units(e.left);
  frame.top -= units(e.top);
  frame.right += units(e.right);
  frame.bottom += units(e.bottom);
  return frame;
}

void BWindow::CenterIn(const BRect& rect) {
  const BRect frame = Frame();
  BPoint where(std::round(rect.left + (rect.Width() - frame.Width()) / 2),
               std::round(rect.top + (rect.Height() - frame.Height()) / 2));
  // The title bar stays where it can be grabbed: on the screen, left and top first.
  const BRect decorated = DecoratorFrame();
  const BRect screen = BScreen(this).Frame();
  const float left = frame.left - decorated.left;
  const float top = frame.top - decorated.top;
  const float right = decorated.right - frame.right;
  const float bottom = decorated.bottom - frame.bottom;
  where.x = std::max(std::min(where.x, screen.right - right - frame.Width()), screen.left + left);
  where.y = std::max(std::min(where.y, screen.bottom - bottom - frame.Height()), screen.top + top);
  MoveTo(where);
}

status_t BWindow::SetAppIcon(const BBitmap* icon) {
  BackendIcon copy;
  if (icon != nullptr) {
    if (!icon->IsValid() || icon->ColorSpace() != B_RGBA32) return B_BAD_VALUE;
    const BRect bounds = icon->Bounds();
    copy.width = static_cast<int32>(bounds.IntegerWidth()) + 1;
    copy.height = static_cast<int32>(bounds.IntegerHeight()) + 1;
    copy.pixels.resize(static_cast<size_t>(copy.width) * copy.height);
    // A B_RGBA32 pixel is B, G, R, A: on this machine's order, an 0xAARRGGBB word.
    for (int32 y = 0; y < copy.height; y++) {
      std::memcpy(
          copy.pixels.data() + static_cast<size_t>(y) * copy.width,
          static_cast<const uint8*>(icon->Bits()) + static_cast<size_t>(y) * icon->BytesPerRow(),
          static_cast<size_t>(copy.width) * 4);
    }
  }
  DisplayServer* server = DisplayServer::Get();
  if (server == nullptr) return B_NO_INIT;
  server->SetIcon(copy);
  return B_OK;
}

// The hold LockWithTimeout() takes on success, which clang cannot follow.
BWindow* WindowPrivate::ServedWindow() NO_THREAD_SAFETY_ANALYSIS {
  if (auto* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr))))
    return caller;
  AppRegistry& registry = AppRegistry::Default();
  for (BLooper* looper : registry.WindowLoopers()) {
    if (looper->LockWithTimeout(kActiveLookWait) != B_OK) continue;
    auto* window = registry.IsWindowLooper(looper) ? dynamic_cast<BWindow*>(looper) : nullptr;
    const bool active = window != nullptr && window->IsActive() && !window->IsHidden();
    looper->Unlock();
    if (active) return window;
  }
  return nullptr;
}

void WindowPrivate::OpenAsDialog(BWindow* dialog, BWindow* owner) NO_THREAD_SAFETY_ANALYSIS {
  if (owner == nullptr) owner = ServedWindow();
  if (dialog == nullptr || owner == nullptr || owner == dialog) return;
  BRect served;
  if (owner->LockWithTimeout(kActiveLookWait) != B_OK) return;
  served = owner->Frame();
  owner->Unlock();
  dialog->SetTransientFor(owner);
  dialog->CenterIn(served);
}
