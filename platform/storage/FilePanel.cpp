/*
 * Gives the application a handle on a panel window that may be gone before the handle is. Most
 * methods lock the window through fWindowMessenger, make one call on fWindow and unlock it again;
 * without a window they do nothing or return an empty answer. The selection works differently:
 * Rewind() copies it into this object, and GetNextSelectedRef() then walks the copy without
 * locking the window.
 */
#include "storage/FilePanel.h"

#include "storage/private/FilePanelWindow.h"

namespace {

// Locks the panel's window for the scope, if it is still there.
class WindowLock {
 public:
  // Only a reference to the messenger is kept, so the messenger must outlive the lock.
  explicit WindowLock(const BMessenger& window) : fLocked(window.LockTarget()), fWindow(window) {}
  ~WindowLock() {
    if (fLocked) {
      BLooper* looper = nullptr;
      fWindow.Target(&looper);
      if (looper != nullptr) looper->Unlock();
    }
  }
  explicit operator bool() const { return fLocked; }

 private:
  bool fLocked;
  const BMessenger& fWindow;
};

}  // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fWindow(nullptr),
      fMode(mode == B_SAVE_PANEL ? B_SAVE_PANEL : B_OPEN_PANEL),
      fSelectionIndex(0),
      fRewound(false) {
  fWindow = new FilePanelWindow(this, fMode, target, directory, nodeFlavors, allowMultipleSelection,
                                message, filter, modal, hideWhenDone);
  // From here on fWindow may only be followed after this messenger has locked the window, because
  // the pointer itself does not show that the window is gone.
  fWindowMessenger = BMessenger(fWindow);
}

BFilePanel::~BFilePanel() {
  // WindowLock is not used here, because its destructor would go on to unlock the window after
  // Quit().
  if (fWindowMessenger.LockTarget()) fWindow->Quit();
}

void BFilePanel::Show() {
  // The lock lives until the end of the if statement, so the call runs with the window locked.
  if (WindowLock lock{fWindowMessenger}) fWindow->ShowPanel();
}

void BFilePanel::Hide() {
  if (WindowLock lock{fWindowMessenger}) fWindow->HidePanel();
}

bool BFilePanel::IsShowing() const {
  WindowLock lock(fWindowMessenger);
  return lock && fWindow->IsShowing();
}

// Nothing is locked here; the caller has to lock the window before using it.
BWindow* BFilePanel::Window() const { return fWindowMessenger.IsValid() ? fWindow : nullptr; }

void BFilePanel::SetTarget(BMessenger target) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetTarget(target);
}

void BFilePanel::SetMessage(BMessage* message) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetPanelMessage(message);
}

void BFilePanel::SetRefFilter(BRefFilter* filter) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetFilter(filter);
}

BRefFilter* BFilePanel::RefFilter() const {
  WindowLock lock(fWindowMessenger);
  return lock ? fWindow->Filter() : nullptr;
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetDirectory(ref);
}

void BFilePanel::SetPanelDirectory(const char* path) {
  if (path == nullptr) return;
  if (WindowLock lock{fWindowMessenger}) fWindow->SetDirectory(std::string(path));
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const {
  if (ref == nullptr) return;
  WindowLock lock(fWindowMessenger);
  if (lock)
    fWindow->GetDirectory(ref);
  else
    *ref = entry_ref();
}

void BFilePanel::SetSaveText(const char* text) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetSaveText(text);
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetButtonLabel(button, label);
}

void BFilePanel::SetHideWhenDone(bool on) {
  if (WindowLock lock{fWindowMessenger}) fWindow->SetHideWhenDone(on);
}

bool BFilePanel::HidesWhenDone() const {
  WindowLock lock(fWindowMessenger);
  return lock && fWindow->HidesWhenDone();
}

file_panel_mode BFilePanel::PanelMode() const { return fMode; }

void BFilePanel::Refresh() {
  if (WindowLock lock{fWindowMessenger}) fWindow->Relist();
}

void BFilePanel::Rewind() {
  // Emptied first, so that a missing window gives an empty selection and not the previous one.
  fSelection.clear();
  if (WindowLock lock{fWindowMessenger}) fSelection = fWindow->SelectedRefs();
  fSelectionIndex = 0;
  fRewound = true;
}

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref) {
  if (ref == nullptr) return B_BAD_VALUE;
  // The first call takes the selection by itself. With two entries selected, two calls return them
  // and the third gives B_ENTRY_NOT_FOUND, until Rewind() starts again.
  if (!fRewound) Rewind();
  if (fSelectionIndex >= fSelection.size()) return B_ENTRY_NOT_FOUND;
  *ref = fSelection[fSelectionIndex++];
  return B_OK;
}

void BFilePanel::WasHidden() {}

void BFilePanel::SelectionChanged() {}
