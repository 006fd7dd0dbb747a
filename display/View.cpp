#include "display/View.h"

#include "display/LifeWindow.h"
#include "interface/Bitmap.h"
#include "support/Locker.h"

View::View(BBitmap* bitmap, BLocker* bufferLock)
    : BView(bitmap->Bounds().OffsetByCopy(-LifeWindow::kHiddenColumns, 0), "life view",
            B_FOLLOW_NONE, B_WILL_DRAW),
      fBitmap(bitmap),
      fBufferLock(bufferLock) {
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
