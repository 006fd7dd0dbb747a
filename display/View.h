// The view that copies the display's bitmap into its window, and where the
// user draws: a press or drag of the left button makes the cells under the
// pointer live, of the right button dead; with Ctrl, the left button
// selects a block of cells. Where the pointer rests is told too, for pastes. The points go to the
// engine as they are, in bitmap pixels; the engine finds the cells under them.
#pragma once

#include "interface/View.h"

class BBitmap;
class BLocker;

class View : public BView {
 public:
  // Neither is owned; both belong to the LifeWindow.
  View(BBitmap* bitmap, BLocker* bufferLock);

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;

 private:
  void Send(BMessage* message);

  BBitmap* fBitmap;
  BLocker* fBufferLock;
  bool fDrawing;            // a stroke goes on: a button went down here
  bool fSelecting = false;  // a Ctrl-drag goes on
  int32 fValue;             // 1 makes cells live, 0 dead
};
