// The view that copies the display's bitmap into its window.
#pragma once

#include "interface/View.h"

class BBitmap;
class BLocker;

class View : public BView {
 public:
  // Neither is owned; both belong to the LifeWindow.
  View(BBitmap* bitmap, BLocker* bufferLock);

  void Draw(BRect updateRect) override;

 private:
  BBitmap* fBitmap;
  BLocker* fBufferLock;
};
