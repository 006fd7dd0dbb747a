// The display: a 512 x 512 8-bit bitmap that the simulation daemon renders
// into, shown in the window "life display". While the window cannot be seen
// (minimized or on another workspace) the buffer is refused and no frame is
// rendered.
#pragma once

#include "display/LifeScreen.h"
#include "interface/Rect.h"

#include "support/Locker.h"
#include "support/ThreadSafety.h"

#include <atomic>
#include <memory>
#include <vector>

class BBitmap;
class BHandler;
class BMessenger;
class View;

class LifeWindow : public LifeScreen {
 public:
  // The bitmap's bounds.
  static const BRect FRAME;
  // The window shows the bitmap from this column on.
  static constexpr int32 kHiddenColumns = 4;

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
  bool LockBuffer() override TRY_ACQUIRE(true);
  void UnlockBuffer() override RELEASE();
  PixelMap GetBufferInfo() override;
  int32 HiddenColumns() const override { return kHiddenColumns; }

  // Sets whether the daemon may render; does nothing when the buffer lock
  // cannot be taken.
  void EnableBuffer(bool enable) EXCLUDES(fBufferLock);

  // The window's pixels as the user sees them (BWindow::CopyPixels), taken
  // under the window's lock so that no frame is half drawn. False without
  // a window, or when the window is too busy to be locked.
  bool CopyPicture(std::vector<uint32>* pixels, int32* width, int32* height);

  // True once destruction has begun; the window then stops waiting for room
  // in its target's port.
  bool Closing() const { return fClosing.load(); }

 private:
  bool BufferEnabled() EXCLUDES(fBufferLock);

  // Destroyed in the reverse order: the handle, the bitmap, then the lock.
  std::unique_ptr<BLocker> fBufferLock;  // guards the bitmap's pixels and fEnabled
  std::unique_ptr<BBitmap> fBitmap;
  std::unique_ptr<BHandler> fWindowHandle;  // lets other threads lock and reach the window
  View* fView;                              // owned by the window once added; null without a bitmap
  bool fEnabled GUARDED_BY(fBufferLock);
  std::atomic<bool> fClosing;
};
