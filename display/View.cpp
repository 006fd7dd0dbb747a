#include "display/View.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "display/LifeWindow.h"
#include "display/Window.h"
#include "interface/Bitmap.h"
#include "interface/InterfaceDefs.h"
#include "support/Locker.h"

namespace ep = engine_protocol;

View::View(BBitmap* bitmap, BLocker* bufferLock)
    : BView(bitmap->Bounds().OffsetByCopy(-LifeWindow::kHiddenColumns, 0), "life view",
            B_FOLLOW_NONE, B_WILL_DRAW),
      fBitmap(bitmap),
      fBufferLock(bufferLock),
      fDrawing(false),
      fValue(1) {
  // The bitmap covers the whole view: erasing first would only cost time.
  SetViewColor(B_TRANSPARENT_COLOR);
}

void View::Draw(BRect updateRect) {
  // Holding the buffer lock for the whole copy keeps half-rendered frames
  // off the screen.
  if (!fBufferLock->Lock()) return;
  DrawBitmap(fBitmap, updateRect, updateRect);
  fBufferLock->Unlock();
}

void View::MouseDown(BPoint where) {
  int32 buttons = 0;
  int32 modifiers = 0;
  if (BMessage* current = Window()->CurrentMessage()) {
    current->FindInt32("buttons", &buttons);
    current->FindInt32("modifiers", &modifiers);
  }
  if ((buttons & (B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON)) == 0) return;
  // Ctrl and the left button select a block instead of drawing.
  if ((modifiers & B_COMMAND_KEY) != 0 && (buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
    fSelecting = true;
    SetMouseEventMask(B_POINTER_EVENTS);
    BMessage message(ep::kSelectFrom);
    message.AddPoint(ep::kPointField, where);
    message.AddBool(ep::kStartField, true);
    Send(&message);
    return;
  }
  fValue = (buttons & B_PRIMARY_MOUSE_BUTTON) != 0 ? 1 : 0;
  fDrawing = true;
  // The drag goes on reaching this view outside it, up to the release.
  SetMouseEventMask(B_POINTER_EVENTS);
  BMessage message(ep::kDrawCells);
  message.AddPoint(ep::kPointField, where);
  message.AddInt32(ep::kValueField, fValue);
  message.AddBool(ep::kStartField, true);
  Send(&message);
}

void View::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {
  if (dragMessage != nullptr) return;
  if (fSelecting) {
    BMessage message(ep::kSelectFrom);
    message.AddPoint(ep::kPointField, where);
    Send(&message);
    return;
  }
  if (!fDrawing) {
    // Where a paste without a selection lands.
    BMessage pointer(ep::kPointerCell);
    if (transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW)
      pointer.AddPoint(ep::kPointField, where);
    Send(&pointer);
    return;
  }
  BMessage message(ep::kDrawCells);
  message.AddPoint(ep::kPointField, where);
  message.AddInt32(ep::kValueField, fValue);
  Send(&message);
}

void View::MouseUp(BPoint where) {
  if (fSelecting) {
    fSelecting = false;
    BMessage message(ep::kSelectFrom);
    message.AddPoint(ep::kPointField, where);
    Send(&message);
    return;
  }
  if (!fDrawing) return;
  int32 buttons = 0;
  if (BMessage* current = Window()->CurrentMessage()) current->FindInt32("buttons", &buttons);
  if (buttons != 0) return;  // the stroke lasts until every button is up
  fDrawing = false;
  BMessage point(ep::kDrawCells);
  point.AddPoint(ep::kPointField, where);
  point.AddInt32(ep::kValueField, fValue);
  Send(&point);
  BMessage end(ep::kEndStroke);
  Send(&end);
}

void View::Send(BMessage* message) {
  if (auto* window = dynamic_cast<::Window*>(Window())) window->Send(message);
}
