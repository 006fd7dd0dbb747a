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

  // `rules` names where the list sends the rules it selects.
  RuleListWindow(BRect frame, const BMessenger& rules);
  ~RuleListWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;
  void MenusBeginning() override;
  void WindowActivated(bool active) override;

  bool Load(entry_ref* ref);
  bool Save(entry_ref* ref);
  void LoadRequested(BMessage* message);
  void SaveRequested(BMessage* message);
  void DialogSave();
  void DialogRevert();

  RuleListView* ListView() const { return fListView; }
  BMenu* FileMenu() const { return fFileMenu; }
  BMenu* EditMenu() const { return fEditMenu; }
  BFilePanel* SavePanel() const { return fSavePanel; }
  // Whether the list is bound to a file, and which.
  bool IsBound() const { return fDocumentState == kBound; }
  const entry_ref& FileRef() const { return fFileRef; }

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

  int32 fDocumentState;
  entry_ref fFileRef;
  BFilePanel* fSavePanel;
  RuleListView* fListView;
  BMenuBar* fMenuBar;
  BMenu* fFileMenu;
  BMenu* fEditMenu;
  bool fRecovered = false;  // fFileRef names the file it was kept from
};
