// The document window of one rule list: a File and an Edit menu over a
// scrolling RuleListView. It loads its list from the file it is handed,
// saves it straight back or through a save panel, reverts it, and asks
// before a modified list is closed. Every rule-list window is entered in
// `window_list`, the most recently activated last, which the application
// walks when it quits.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"
#include "storage/EntryRef.h"
#include "support/List.h"
#include "support/Locker.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

class BFilePanel;
class BMallocIO;
class BMenu;
class BMenuBar;
class RuleListView;

class RuleListWindow : public BWindow {
 public:
  // Guarded by `window_list_lock`, which is taken only around a list
  // operation: a window may hold its own lock when it takes it, never the
  // other way round.
  static BList window_list;
  static BLocker window_list_lock;

  // The window that shows the file `ref` leads to (links followed, the
  // file compared by device and node); invalid when none does.
  static BMessenger WindowShowing(const entry_ref& ref);
  // Where each listed window starts on the screen, as last placed or moved;
  // read without locking any window.
  static std::vector<BPoint> Origins();

  // `rules` names where the list sends the rules it selects.
  RuleListWindow(BRect frame, const BMessenger& rules);
  ~RuleListWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;
  void MenusBeginning() override;
  void WindowActivated(bool active) override;
  void FrameMoved(BPoint where) override;
  // Moves the window, which its maker still holds, and notes where to.
  void PlaceAt(BPoint where);

  bool Load(entry_ref* ref);
  bool Save(entry_ref* ref);
  void LoadRequested(BMessage* message);
  void SaveRequested(BMessage* message);
  void DialogSave();
  void DialogRevert();

  RuleListView* ListView() const { return fListView; }
  BFilePanel* SavePanel() const { return fSavePanel.get(); }
  // Whether the list is bound to a file.
  bool IsBound() const { return fDocumentState == kBound; }

  // For keeping the list when the program ends without asking; the window
  // is locked. False when nothing is unsaved; otherwise the list as a
  // document and the file it belongs to (`origin` has no name without one).
  bool UnsavedDocument(BMallocIO* document, entry_ref* origin);
  // Shows the list as one kept from an earlier run: untitled and changed,
  // titled after `origin` (null: none), where its save panel starts.
  void MarkRecovered(const entry_ref* origin);

 private:
  static constexpr int32 kUntitled = 0;
  static constexpr int32 kBound = 1;

  // The document's file as this window last loaded or saved it, so that a
  // save notices a change made meanwhile by anyone else.
  struct DiskState {
    bool known = false;
    dev_t device = 0;
    ino_t node = 0;
    off_t size = 0;
    timespec modified = {};
  };

  // Notes what `ref` now is on the disk (after a load or a save).
  void RememberFile(const entry_ref& ref);
  // Whether saving to `ref` would replace a file that changed since.
  bool ChangedOnDisk(const entry_ref& ref);
  // Asks whether to save over such a file.
  bool ConfirmReplace(const entry_ref& ref);

  int32 fDocumentState;
  entry_ref fFileRef;
  std::unique_ptr<BFilePanel> fSavePanel;
  RuleListView* fListView;
  BMenuBar* fMenuBar;
  BMenu* fFileMenu;
  BMenu* fEditMenu;
  DiskState fDisk GUARDED_BY(window_list_lock);
  BPoint fOrigin GUARDED_BY(window_list_lock);
  bool fRecovered = false;  // fFileRef names the file it was kept from
};
