// The display: a 512 x 512 8-bit bitmap that the simulation daemon renders
// into, shown in the window "life display". While the window cannot be seen
// (minimized or on another workspace) the buffer is refused and no frame is
// rendered.
#pragma once

#include "display/LifeScreen.h"
#include "interface/Rect.h"

#include <atomic>

class BBitmap;
class BHandler;
class BLocker;
class BMessenger;
class View;

class LifeWindow : public LifeScreen {
 public:
  // The bitmap's bounds.
  static const BRect FRAME;

  // `target` receives the window's notifications (kScreenShown, kScreenHidden, kSetColor).
  // When the bitmap cannot be allocated an alert says so, and InitCheck()
  // is false.
  explicit LifeWindow(const BMessenger& target);
  ~LifeWindow() override;

  LifeWindow(const LifeWindow&) = delete;
  LifeWindow& operator=(const LifeWindow&) = delete;

  void SyncScreen() override;
  bool InitCheck() override;
  void Show() override;
  void Hide() override;
  bool LockBuffer() override;
  void UnlockBuffer() override;
  PixelMap GetBufferInfo() override;

  // Sets whether the daemon may render; does nothing when the buffer lock
  // cannot be taken.
  void EnableBuffer(bool enable);

  // True once destruction has begun; the window then stops waiting for room
  // in its target's port.
  bool Closing() const { return fClosing.load(); }

 private:
  View* fView;             // owned by the window once added; null without a bitmap
  BBitmap* fBitmap;
  BLocker* fBufferLock;    // guards the bitmap's pixels and fEnabled
  BHandler* fWindowHandle; // lets other threads lock and reach the window
  bool fEnabled;
  std::atomic<bool> fClosing;
};
