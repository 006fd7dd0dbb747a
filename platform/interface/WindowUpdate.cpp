// BWindow's updates: invalidation, drawing the view tree and presenting.
#include "interface/Window.h"

#include "app/Message.h"
#include "interface/View.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/Painter.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/ServerWindow.h"
#include "support/Autolock.h"

// ---- updates --------------------------------------------------------------------------------

void BWindow::InvalidateWindowRect(BRect rect) {
  // The clipped rectangle is what gets stored, so an area wholly outside the window causes no
  // update at all.
  rect = rect & Bounds();
  if (!rect.IsValid()) return;
  // Damage is kept as one bounding rectangle. Corners at (0,0)-(10,10) and (90,90)-(100,100) merge
  // into (0,0)-(100,100), and everything between them is redrawn too.
  fUpdateRect = fUpdateRect.IsValid() ? (fUpdateRect | rect) : rect;
  if (fUpdatePosted) return;
  fUpdatePosted = true;
  BMessage update(kMsgWindowUpdate);
  // Never waits: a full port leaves the update to the end of the message
  // the window is handling.
  if (fMessenger.SendMessage(&update, static_cast<BHandler*>(nullptr), 0) != B_OK)
    fUpdateMissed = true;
}

// Both flags are cleared before the early return, so the next invalidation can post again even
// when this call finds nothing to draw.
void BWindow::DoUpdate() {
  fUpdatePosted = false;
  fUpdateMissed = false;
  if (!fUpdateRect.IsValid()) return;
  BRect rect = fUpdateRect;
  // Taken and cleared before drawing: a view that invalidates from its Draw starts a new rectangle
  // and posts another update.
  fUpdateRect = BRect();
  fInUpdate = true;
  fUpdateArea = rect;
  BumpClipStamp();
  DrawTree(fTopView, rect);
  fInUpdate = false;
  BumpClipStamp();
  // Comes after the whole tree, because views drawn later would paint over the outline.
  DrawDragOutline(rect);
}

// ---- the outline of a drag -----------------------------------------------------------------

void BWindow::MoveDragOutline(BMessage* message) {
  BRect screen;
  BRect next;
  if (message->FindRect("rect", &screen) == B_OK && screen.IsValid()) {
    next = ConvertFromScreen(screen);
  }
  if (next == fDragOutline || (!next.IsValid() && !fDragOutline.IsValid())) return;
  // The views repaint what the old outline covered; the update then draws
  // the new one over them.
  BRect old = fDragOutline;
  // Stored before the invalidations, so the update they lead to draws the outline at its new
  // place.
  fDragOutline = next;
  if (old.IsValid()) InvalidateWindowRect(old);
  if (next.IsValid()) InvalidateWindowRect(next);
}

void BWindow::DrawDragOutline(BRect windowRect) {
  BRect r = fDragOutline;
  if (!r.IsValid() || !r.Intersects(windowRect) || fServerWindow == nullptr) return;
  // Black and white dots, visible on any colour.
  PaintState s;
  s.high = 0xff000000;
  s.low = 0xffffffff;
  s.pat = B_MIXED_COLORS;
  s.penSize = fScale;
  // The outline is clipped to the redrawn area. Dots outside it are still on screen from an
  // earlier update.
  IntRect clip = IntRect::FromRect(windowRect & Bounds(), fScale);
  Framebuffer& fb = fServerWindow->Buffer();
  std::lock_guard<std::mutex> lock(fb.Mutex());
  Painter painter(fb, &clip, 1);
  painter.StrokeRect(IntRect::FromRect(r, fScale), s);
  IntRect touched = painter.Touched();
  if (!touched.IsEmpty()) {
    fb.AddDirty(touched);
    fDrew = true;
  }
}

// Draws a parent before its children, so children end up on top. A hidden view, or one with no
// visible part in the rectangle, takes its whole subtree with it.
void BWindow::DrawTree(BView* view, BRect windowRect) {
  if (view->fHideCount > 0) return;
  BRect area = view->VisibleInWindow() & windowRect;
  if (!area.IsValid()) return;
  BPoint off = view->OffsetInWindow();
  // Views draw in their own coordinates. With the view at (20,30), a window area of
  // (25,35)-(50,60) becomes (5,5)-(30,30).
  BRect local = area.OffsetByCopy(-off.x, -off.y);
  if (view->fViewColor != B_TRANSPARENT_COLOR) {
    // The background fill borrows the view's drawing state; the push and pop keep its mode and
    // colour out of Draw.
    view->PushState();
    view->SetDrawingMode(B_OP_COPY);
    view->SetHighColor(view->fViewColor);
    view->FillRect(local);
    view->PopState();
  }
  if ((view->fFlags & B_WILL_DRAW) != 0) view->Draw(local);
  for (size_t i = 0; i < view->fChildren.size(); i++)
    DrawTree(view->fChildren[i], windowRect);
  if ((view->fFlags & B_DRAW_ON_CHILDREN) != 0) view->DrawAfterChildren(local);
}

void BWindow::UpdateIfNeeded() {
  // Drawing happens on the window's own thread; a call from another thread returns without effect.
  if (find_thread(nullptr) != Thread()) return;
  BAutolock lock(this);
  DoUpdate();
}

bool BWindow::NeedsUpdate() const { return fUpdateRect.IsValid(); }

// Queues a present only if something was drawn since the last flush, so calling it often costs
// little.
void BWindow::Flush() const {
  if (!fDrew) return;
  const_cast<BWindow*>(this)->fDrew = false;
  if (DisplayServer* server = DisplayServer::Running()) server->QueuePresent(*fServerWindow);
}

void BWindow::Sync() const {
  // Flush comes first so that fDrew is cleared and the drawing is handed over before the immediate
  // present.
  Flush();
  if (DisplayServer* server = DisplayServer::Running()) server->PresentNow(fServerWindow->Id());
}

void BWindow::WillUnlock() { Flush(); }

// ---- pixels ---------------------------------------------------------------------------------

status_t BWindow::CopyPixels(std::vector<uint32>* pixels, int32* width, int32* height) const {
  if (pixels == nullptr) return B_BAD_VALUE;
  if (fServerWindow == nullptr) return B_NO_INIT;
  Framebuffer& fb = fServerWindow->Buffer();
  // The lock is held across the copy and both size reads, so the pixels and the reported
  // dimensions belong together.
  std::lock_guard<std::mutex> lock(fb.Mutex());
  pixels->assign(fb.Bits(), fb.Bits() + static_cast<size_t>(fb.Width()) * fb.Height());
  if (width != nullptr) *width = fb.Width();
  if (height != nullptr) *height = fb.Height();
  return B_OK;
}
