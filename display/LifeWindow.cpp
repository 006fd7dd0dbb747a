#include "display/LifeWindow.h"

#include "app/Handler.h"
#include "app/Looper.h"
#include "display/View.h"
#include "display/Window.h"
#include "interface/Alert.h"
#include "interface/Bitmap.h"
#include "render/Maps.h"
#include "support/Locker.h"

const BRect LifeWindow::FRAME(0, 0, 511, 511);

namespace {

// The window thread may be stuck sending to a full engine port, which only
// drains once the daemon lets go of the daemon lock; waiting for the window
// without bound would close that circle. A skipped copy is made good by the
// next frame.
const bigtime_t kSyncLockTimeout = 100000;

}  // namespace

LifeWindow::LifeWindow(const BMessenger& target)
    : fBufferLock(std::make_unique<BLocker>("life window buffer")),
      fBitmap(std::make_unique<BBitmap>(FRAME, B_CMAP8, false, true)),
      fWindowHandle(std::make_unique<BHandler>("LifeWindow locker")),
      fView(nullptr),
      fEnabled(true),
      fClosing(false) {
  if (!fBitmap->IsValid()) {
    fEnabled = false;
    BAlert* alert = new BAlert("ERROR", "Can not allocate memory for bitmap", "OK", nullptr,
                               nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
    return;
  }
  fView = new View(fBitmap.get(), fBufferLock.get());
  // The window shows bitmap columns 4 to 511: FRAME moved to (20, 100) and
  // narrowed by 4.
  BRect frame = FRAME.OffsetByCopy(20, 100);
  frame.right -= kHiddenColumns;
  Window* window = new Window(frame, target, this);
  window->AddChild(fView);
  window->AddHandler(fWindowHandle.get());
}

LifeWindow::~LifeWindow() {
  // The window goes first, so that no Draw can touch the bitmap or the lock
  // afterwards. Quit() from this thread waits until the window has gone.
  // The window may be waiting to send to the engine, whose port drains only
  // on this thread: it gives up once it sees the flag.
  fClosing.store(true);
  if (fWindowHandle != nullptr && fWindowHandle->LockLooper()) fWindowHandle->Looper()->Quit();
}

void LifeWindow::SyncScreen() {
  // Nobody can see the window: copying the picture to it would be wasted.
  if (!BufferEnabled()) return;
  if (fView == nullptr || fWindowHandle->LockLooperWithTimeout(kSyncLockTimeout) != B_OK) return;
  fView->Draw(fView->Bounds());
  fWindowHandle->UnlockLooper();
}

bool LifeWindow::CopyPicture(std::vector<uint32>* pixels, int32* width, int32* height) {
  if (fView == nullptr || fWindowHandle->LockLooperWithTimeout(kSyncLockTimeout) != B_OK)
    return false;
  BWindow* window = fView->Window();
  const bool copied = window != nullptr && window->CopyPixels(pixels, width, height) == B_OK;
  fWindowHandle->UnlockLooper();
  return copied;
}

bool LifeWindow::InitCheck() { return fView != nullptr && fBitmap->IsValid(); }

void LifeWindow::Show() {
  if (fView != nullptr && fView->Window() != nullptr) fView->Window()->Show();
}

void LifeWindow::Hide() {}

// One hold: it reads the flag and, when the buffer is enabled, stays with
// the caller until UnlockBuffer.
bool LifeWindow::LockBuffer() {
  if (!fBufferLock->Lock()) return false;
  if (fEnabled) return true;
  fBufferLock->Unlock();
  return false;
}

void LifeWindow::UnlockBuffer() NO_THREAD_SAFETY_ANALYSIS { fBufferLock->Unlock(); }

PixelMap LifeWindow::GetBufferInfo() { return GetPixelMap(fBitmap.get()); }

bool LifeWindow::BufferEnabled() {
  if (!fBufferLock->Lock()) return false;
  const bool enabled = fEnabled;
  fBufferLock->Unlock();
  return enabled;
}

void LifeWindow::EnableBuffer(bool enable) {
  if (!fBufferLock->Lock()) return;
  fEnabled = enable;
  fBufferLock->Unlock();
}
