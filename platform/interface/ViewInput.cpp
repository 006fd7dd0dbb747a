// BView's side of input: focus, the mouse, drags and coordinate conversions.
#include "interface/View.h"

#include "app/Message.h"
#include "interface/Bitmap.h"
#include "interface/Window.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/ServerWindow.h"

// ---- focus -------------------------------------------------------------------------------

void BView::MakeFocus(bool focus) {
  // A view outside a window can't hold the focus, so the call does nothing.
  if (fWindow == nullptr) return;
  if (focus) {
    fWindow->SetFocusView(this);
  } else if (IsFocus()) {
    // Reached only when this view holds the focus, so giving it up late can't take it away from
    // another view that has it by now.
    fWindow->SetFocusView(nullptr);
  }
}

bool BView::IsFocus() const { return fWindow != nullptr && fWindow->CurrentFocus() == this; }

// ---- conversions --------------------------------------------------------------------------

void BView::ConvertToScreen(BPoint* point) const {
  if (point == nullptr) return;
  *point += OffsetInWindow();
  // With the view at (10, 20) in a window whose frame starts at (100, 50), (5, 5) becomes (115,
  // 75). A view without a window stops at its offset.
  if (fWindow != nullptr) *point += fWindow->Frame().LeftTop();
}

BPoint BView::ConvertToScreen(BPoint point) const {
  ConvertToScreen(&point);
  return point;
}

void BView::ConvertToScreen(BRect* rect) const {
  if (rect == nullptr) return;
  // The conversion is a pure shift, so moving the corner is enough and the size stays as it was.
  BPoint lt = ConvertToScreen(rect->LeftTop());
  rect->OffsetTo(lt);
}

BRect BView::ConvertToScreen(BRect rect) const {
  ConvertToScreen(&rect);
  return rect;
}

void BView::ConvertFromScreen(BPoint* point) const {
  if (point == nullptr) return;
  *point -= OffsetInWindow();
  if (fWindow != nullptr) *point -= fWindow->Frame().LeftTop();
}

BPoint BView::ConvertFromScreen(BPoint point) const {
  ConvertFromScreen(&point);
  return point;
}

void BView::ConvertFromScreen(BRect* rect) const {
  if (rect == nullptr) return;
  rect->OffsetTo(ConvertFromScreen(rect->LeftTop()));
}

BRect BView::ConvertFromScreen(BRect rect) const {
  ConvertFromScreen(&rect);
  return rect;
}

void BView::ConvertToParent(BPoint* point) const {
  // Subtracting the bounds' corner takes scrolling into account: with fOrigin (30, 40) and bounds
  // starting at (0, 100), the point (5, 110) lands at (35, 50) in the parent.
  if (point != nullptr) *point += fOrigin - fBounds.LeftTop();
}

BPoint BView::ConvertToParent(BPoint point) const {
  ConvertToParent(&point);
  return point;
}

void BView::ConvertToParent(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(fOrigin - fBounds.LeftTop());
}

BRect BView::ConvertToParent(BRect rect) const {
  ConvertToParent(&rect);
  return rect;
}

void BView::ConvertFromParent(BPoint* point) const {
  if (point != nullptr) *point -= fOrigin - fBounds.LeftTop();
}

BPoint BView::ConvertFromParent(BPoint point) const {
  ConvertFromParent(&point);
  return point;
}

void BView::ConvertFromParent(BRect* rect) const {
  // The operands are swapped against ConvertToParent, which negates the shift, so the two undo
  // each other.
  if (rect != nullptr) rect->OffsetBy(fBounds.LeftTop() - fOrigin);
}

BRect BView::ConvertFromParent(BRect rect) const {
  ConvertFromParent(&rect);
  return rect;
}

// ---- input ------------------------------------------------------------------------------

status_t BView::SetMouseEventMask(uint32 mask, uint32 /*options*/) {
  if (fWindow == nullptr) return B_ERROR;
  // A mask without B_POINTER_EVENTS leaves an existing capture alone and still returns B_OK.
  if ((mask & B_POINTER_EVENTS) != 0) {
    fWindow->fCapture = this;
    fWindow->fCaptureInside = true;
    // A pop-up opened while the button is held takes the mouse from the
    // window the button went down in.
    if (DisplayServer* server = DisplayServer::Running())
      server->TakeMouse(fWindow->_ServerWindow()->Id());
  }
  return B_OK;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool /*checkMessageQueue*/) {
  BPoint where;
  uint32 held = 0;
  if (fWindow != nullptr && fWindow->_ServerWindow() != nullptr) {
    // The server window's position is shifted by this view's offset below, so callers get the
    // view's own coordinates. A view without a window reports a default point and no buttons.
    fWindow->_ServerWindow()->GetMouse(&where, &held);
    where -= OffsetInWindow();
  }
  if (location != nullptr) *location = where;
  if (buttons != nullptr) *buttons = held;
}

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo) {
  if (message == nullptr || fWindow == nullptr || fWindow->_ServerWindow() == nullptr) return;
  BPoint mouse;
  uint32 buttons = 0;
  GetMouse(&mouse, &buttons);
  // The buttons field goes into a copy, so the caller's message stays unchanged. A "buttons" value
  // the caller has already set wins.
  BMessage copy(*message);
  if (!copy.HasInt32("buttons")) copy.AddInt32("buttons", static_cast<int32>(buttons));
  BMessenger reply(replyTo != nullptr ? replyTo : static_cast<BHandler*>(this));
  // This is where the mouse sits inside the rectangle: mouse (50, 60) and a corner at (40, 40)
  // give (10, 20).
  BPoint offset = mouse - dragRect.LeftTop();
  // An outline of nonsense size is not drawn; the drag still works.
  BRect outline = dragRect.IsValid() && dragRect.Width() < 16384 && dragRect.Height() < 16384
                      ? ConvertToScreen(dragRect)
                      : BRect();
  // Without a running server the drag is dropped silently.
  if (DisplayServer* server = DisplayServer::Running()) {
    server->StartDrag(fWindow->_ServerWindow()->Id(), copy, offset, outline, reply);
  }
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo) {
  DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}

// The drawing mode is ignored. The bitmap is deleted even when the message is null, so callers
// must not touch it after the call.
void BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode, BPoint offset,
                        BHandler* replyTo) {
  BRect rect = bitmap != nullptr ? bitmap->Bounds() : BRect(0, 0, 0, 0);
  BPoint mouse;
  GetMouse(&mouse, nullptr);
  // Placing the rectangle this way lets the other overload recover the offset: mouse (50, 60) and
  // offset (8, 4) put the corner at (42, 56), and subtracting that from the mouse gives (8, 4)
  // again.
  rect.OffsetTo(mouse - offset);
  delete bitmap;  // the drag owns its picture
  DragMessage(message, rect, replyTo);
}
