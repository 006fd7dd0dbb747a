// BWindow's place on the screen: frame, size limits, zoom, alignment,
// workspaces and minimising.
#include "interface/Window.h"

#include "interface/Screen.h"
#include "interface/View.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/PaintState.h"
#include "interface/private/ServerWindow.h"
#include "interface/private/WindowPrivate.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cmath>

// Keeps the content rectangle fFrame, in screen coordinates, and passes changes to it on to the
// display server. Moves end in MoveTo(float, float) and resizes in ResizeTo, which clamps the size
// and leaves the framebuffer and the view tree to ApplySize. Both change the window's own record
// before they tell the server, and return early when nothing would change. The lock is taken again
// by nested calls, as when Zoom() holds it around MoveTo and ResizeTo. The alignment values are
// checked and stored, but move nothing here.
constexpr float kMaxSide = WindowPrivate::kMaxSide;

// ---- minimise and zoom ---------------------------------------------------------------------

void BWindow::Minimize(bool minimize) {
  BAutolock lock(this);
  // The flag bars minimizing only; a restore still goes through.
  if ((fFlags & B_NOT_MINIMIZABLE) != 0 && minimize) return;
  fMinimized = minimize;
  if (DisplayServer* server = DisplayServer::Running())
    server->Minimize(fServerWindow->Id(), minimize);
}

// The hook's default. A subclass may override it, and the Zoom() without arguments goes through it
// in both directions.
void BWindow::Zoom(BPoint origin, float width, float height) {
  MoveTo(origin);
  ResizeTo(width, height);
}

// Toggles between the zoomed size and the frame before it. The left top corner stays put on the
// way up, so the room is what lies right of and below it: with the left edge at 100 and the
// screen's right at 1023, the width is at most 923. The minimum size is applied last and wins over
// the screen.
void BWindow::Zoom() {
  BAutolock lock(this);
  BRect screen = BScreen(this).Frame();
  float width = std::min({fMaxZoomWidth, fMaxWidth, screen.right - fFrame.left});
  float height = std::min({fMaxZoomHeight, fMaxHeight, screen.bottom - fFrame.top});
  width = std::max(width, fMinWidth);
  height = std::max(height, fMinHeight);
  // Already at the zoomed size with a saved frame means this call is the way back.
  if (fFrame.Width() == width && fFrame.Height() == height && fPreviousFrame.IsValid()) {
    BRect back = fPreviousFrame;
    // Cleared before the hook runs, so a saved frame is used for one return only.
    fPreviousFrame = BRect();
    Zoom(back.LeftTop(), back.Width(), back.Height());
    return;
  }
  // Saved before the hook, which changes fFrame.
  fPreviousFrame = fFrame;
  Zoom(fFrame.LeftTop(), width, height);
}

// ---- geometry ---------------------------------------------------------------------------------

BRect BWindow::Frame() const { return fFrame; }

BRect BWindow::Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }

void BWindow::MoveBy(float dx, float dy) { MoveTo(fFrame.left + dx, fFrame.top + dy); }

void BWindow::MoveTo(BPoint where) { MoveTo(where.x, where.y); }

void BWindow::MoveTo(float x, float y) {
  // A NaN or infinity would otherwise end up in fFrame and in all conversions based on it.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  BAutolock lock(this);
  // Positions are whole units, so a move from 10 to 10.4 rounds to 10 and is dropped below.
  BPoint where(std::round(x), std::round(y));
  if (where == fFrame.LeftTop()) return;
  fFrame.OffsetTo(where);
  if (DisplayServer* server = DisplayServer::Running()) server->MoveTo(fServerWindow->Id(), where);
}

void BWindow::ResizeBy(float dw, float dh) { ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh); }

void BWindow::ResizeTo(float width, float height) {
  if (!std::isfinite(width) || !std::isfinite(height)) return;
  BAutolock lock(this);
  // std::clamp needs its lower bound not to exceed the upper one; SetSizeLimits sees to that.
  width = std::round(std::clamp(width, fMinWidth, fMaxWidth));
  height = std::round(std::clamp(height, fMinHeight, fMaxHeight));
  // The ceiling holds for device pixels, so at a scale of 2 the window may be only half of
  // kMaxSide wide, whatever its limits say. This clamp comes last and wins.
  width = std::clamp(width, 0.0F, kMaxSide / fScale);
  height = std::clamp(height, 0.0F, kMaxSide / fScale);
  if (width == fFrame.Width() && height == fFrame.Height()) return;
  ApplySize(width, height);
  if (DisplayServer* server = DisplayServer::Running())
    server->ResizeTo(fServerWindow->Id(), width, height);
}

// Neither clamps the size nor tells the server; ResizeTo does both around it. The frame is set
// first, because Bounds(), used for the buffer, the top view and the redraw, is derived from it.
void BWindow::ApplySize(float width, float height) {
  float dw = width - fFrame.Width();
  float dh = height - fFrame.Height();
  fFrame.right = fFrame.left + width;
  fFrame.bottom = fFrame.top + height;
  {
    Framebuffer& fb = fServerWindow->Buffer();
    // The buffer has its own mutex besides the window's lock. It is released before the views are
    // relocated.
    std::lock_guard<std::mutex> lock(fb.Mutex());
    IntRect device = IntRect::FromRect(Bounds(), fScale);
    fb.Resize(device.Width(), device.Height(),
              PaintState::Pack(fTopView->ViewColor()) | 0xff000000);
  }
  BumpClipStamp();
  fTopView->Relocate(Bounds());
  (void)dw;
  (void)dh;
  InvalidateWindowRect(Bounds());
}

// A limit that is not finite falls back to 0 or kMaxSide, and a maximum is raised to its minimum:
// 300 and 200 become 300 and 300.
void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) {
  BAutolock lock(this);
  auto sane = [](float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, 0.0F, kMaxSide) : fallback;
  };
  fMinWidth = sane(minWidth, 0);
  fMaxWidth = std::max(fMinWidth, sane(maxWidth, kMaxSide));
  fMinHeight = sane(minHeight, 0);
  fMaxHeight = std::max(fMinHeight, sane(maxHeight, kMaxSide));
  if (DisplayServer* server = DisplayServer::Running()) {
    server->SetSizeLimits(fServerWindow->Id(), fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
  }
  float w = std::clamp(fFrame.Width(), fMinWidth, fMaxWidth);
  float h = std::clamp(fFrame.Height(), fMinHeight, fMaxHeight);
  // Brings a window that is now outside its limits back within them at once.
  if (w != fFrame.Width() || h != fFrame.Height()) ResizeTo(w, h);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const {
  if (minWidth != nullptr) *minWidth = fMinWidth;
  if (maxWidth != nullptr) *maxWidth = fMaxWidth;
  if (minHeight != nullptr) *minHeight = fMinHeight;
  if (maxHeight != nullptr) *maxHeight = fMaxHeight;
}

// These caps matter to the next Zoom(); the window keeps its present size.
void BWindow::SetZoomLimits(float maxWidth, float maxHeight) {
  fMaxZoomWidth = std::isfinite(maxWidth) ? std::clamp(maxWidth, 0.0F, kMaxSide) : kMaxSide;
  fMaxZoomHeight = std::isfinite(maxHeight) ? std::clamp(maxHeight, 0.0F, kMaxSide) : kMaxSide;
}

status_t BWindow::SetWindowAlignment(window_alignment mode, int32 h, int32 hOffset, int32 width,
                                     int32 widthOffset, int32 v, int32 vOffset, int32 height,
                                     int32 heightOffset) {
  if (mode != B_BYTE_ALIGNMENT && mode != B_PIXEL_ALIGNMENT) return B_BAD_VALUE;
  // The mode comes first, then four pairs of step and offset; GetWindowAlignment relies on this
  // order.
  int32 values[9] = {
      static_cast<int32>(mode), h, hOffset, width, widthOffset, v, vOffset, height, heightOffset};
  // Each alignment is 0 (none) or positive, each offset within its step.
  for (int32 i = 1; i < 9; i += 2) {
    int32 step = values[i];
    int32 offset = values[i + 1];
    // A step of 8 takes offsets 0 to 7; a step of 0 or 1 takes only 0.
    if (step < 0 || offset < 0 || (step > 1 && offset >= step) || (step <= 1 && offset > 0)) {
      return B_BAD_VALUE;
    }
  }
  // Reached only when all pairs have passed, so a refused call leaves the old values whole.
  BAutolock lock(this);
  std::copy(std::begin(values), std::end(values), fAlignment);
  return B_OK;
}

status_t BWindow::GetWindowAlignment(window_alignment* mode, int32* h, int32* hOffset, int32* width,
                                     int32* widthOffset, int32* v, int32* vOffset, int32* height,
                                     int32* heightOffset) const {
  if (mode != nullptr) *mode = static_cast<window_alignment>(fAlignment[0]);
  int32* out[8] = {h, hOffset, width, widthOffset, v, vOffset, height, heightOffset};
  for (int32 i = 0; i < 8; i++) {
    if (out[i] != nullptr) *out[i] = fAlignment[i + 1];
  }
  return B_OK;
}

// With the content's left top at (100, 50), the window point (5, 5) becomes (105, 55).
BPoint BWindow::ConvertToScreen(BPoint point) const { return point + fFrame.LeftTop(); }

void BWindow::ConvertToScreen(BPoint* point) const {
  if (point != nullptr) *point += fFrame.LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const {
  return rect.OffsetByCopy(fFrame.left, fFrame.top);
}

void BWindow::ConvertToScreen(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(fFrame.left, fFrame.top);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const { return point - fFrame.LeftTop(); }

void BWindow::ConvertFromScreen(BPoint* point) const {
  if (point != nullptr) *point -= fFrame.LeftTop();
}

BRect BWindow::ConvertFromScreen(BRect rect) const {
  return rect.OffsetByCopy(-fFrame.left, -fFrame.top);
}

void BWindow::ConvertFromScreen(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(-fFrame.left, -fFrame.top);
}

// ---- workspaces ------------------------------------------------------------------------------

uint32 BWindow::Workspaces() const { return fWorkspaces; }

void BWindow::SetWorkspaces(uint32 workspaces) {
  // The request goes to the server alone; fWorkspaces is not set here.
  if (DisplayServer* server = DisplayServer::Running())
    server->SetWorkspaces(fServerWindow->Id(), workspaces);
}
