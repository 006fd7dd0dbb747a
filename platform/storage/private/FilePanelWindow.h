// The window behind a BFilePanel: the folder's entries in a list (folders
// first, then files, each by name; dot files left out), parent and home
// buttons, a path field, the name field of a save panel, and the Cancel
// and default buttons. Kit-internal; a BFilePanel makes and owns it.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"
#include "storage/EntryRef.h"
#include "storage/FilePanel.h"
#include "storage/StorageDefs.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

class BAlert;
class BButton;
class BListView;
class BMessage;
class BStringItem;
class BTextControl;
class TypeFinder;

class FilePanelWindow : public BWindow {
 public:
  struct Entry {
    std::string name;
    entry_ref ref;
    struct stat stat;  // of the entry itself: a link is not followed
    bool folder;       // a folder, or a link to one
    bool typeKnown = false;
    bool shown = true;  // by the filter, once the type is known
    std::string type;
    std::unique_ptr<BStringItem> item;
  };

  FilePanelWindow(BFilePanel* panel, file_panel_mode mode, BMessenger* target,
                  const entry_ref* directory, uint32 nodeFlavors, bool multiple, BMessage* message,
                  BRefFilter* filter, bool modal, bool hideWhenDone);
  ~FilePanelWindow() override;

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;
  // Asked directly (the application quitting): the window may go. The
  // close box comes as a message and only hides the panel.
  bool QuitRequested() override;

  // All of these with the window locked.
  void ShowPanel();
  void HidePanel();
  bool IsShowing() const { return fShowing; }
  void SetTarget(BMessenger target);
  void SetPanelMessage(BMessage* message);
  void SetFilter(BRefFilter* filter);
  BRefFilter* Filter() const { return fFilter; }
  bool SetDirectory(const std::string& path);
  bool SetDirectory(const entry_ref* ref);
  void GetDirectory(entry_ref* ref) const;
  void SetSaveText(const char* text);
  void SetButtonLabel(file_panel_button button, const char* label);
  void SetHideWhenDone(bool on) { fHideWhenDone = on; }
  bool HidesWhenDone() const { return fHideWhenDone; }
  void Relist();
  std::vector<entry_ref> SelectedRefs() const;

  // For tests of the kit: what the list shows, row by row, the entries
  // whose types are still being found, and the replace question while it
  // is up.
  const std::string& DirectoryPath() const { return fDirectory; }
  std::vector<std::string> RowNames() const;
  BListView* ListView() const { return fList; }
  BTextControl* PathField() const { return fPathField; }
  BTextControl* NameField() const { return fNameField; }
  BAlert* ReplaceAlert() const { return fAlert; }
  int32 PendingTypes() const;

 private:
  void BuildViews(bool multiple);
  void ListFolder();
  void Judge(Entry& entry);
  void ShowRows();
  void TakeTypes();
  std::string PathOf(const Entry& entry) const;
  bool Accepted(Entry& entry);
  bool FlavorAllows(const Entry& entry) const;
  std::vector<int32> SelectedEntries() const;

  void DefaultAction();
  void Invoked();
  void OpenSelection();
  void GoToTypedPath();
  void SaveAs(const std::string& name);
  void ReplaceAnswered(BMessage* message);
  void SendRefs(const std::vector<entry_ref>& refs);
  void SendSave(const std::string& name);
  void Done();
  void SelectionMoved();
  uint32 PanelWhat() const;
  BMessage Prepared(uint32 what) const;

  BFilePanel* fPanel;
  file_panel_mode fMode;
  BMessenger fTarget;
  bool fHasTarget;
  std::unique_ptr<BMessage> fMessage;
  BRefFilter* fFilter;
  uint32 fFlavors;
  bool fHideWhenDone;
  bool fShowing;

  std::string fDirectory;
  std::vector<Entry> fEntries;
  std::vector<int32> fRows;  // the entry of each row
  bool fRebuilding;
  std::unique_ptr<TypeFinder> fFinder;

  BListView* fList;
  BTextControl* fPathField;
  BTextControl* fNameField;
  BButton* fParentButton;
  BButton* fHomeButton;
  BButton* fCancelButton;
  BButton* fDefaultButton;
  BAlert* fAlert;
  std::string fReplaceName;
};
