// The open and save panels: a window of the kit that lists one folder at a
// time and sends the user's choice to a target. An open panel sends
// B_REFS_RECEIVED (or its message's what) with one "refs" field per chosen
// entry; a save panel sends B_SAVE_REQUESTED with "directory" and "name",
// asking first before an existing entry is replaced. Whenever the panel
// hides it sends B_CANCEL with "old_what" and "source" (the panel).
//
// The folder is listed at once; the entries' types are found on threads of
// their own and each entry is put to the filter as its type becomes known,
// so the window answers input all the while. Closing the window only hides
// the panel; it goes away when it is deleted.
#pragma once

#include "app/Messenger.h"
#include "storage/EntryRef.h"
#include "support/SupportDefs.h"

#include <sys/stat.h>

#include <vector>

class BMessage;
class BNode;
class BWindow;
class FilePanelWindow;

enum file_panel_mode { B_OPEN_PANEL = 0, B_SAVE_PANEL = 1 };
enum file_panel_button { B_CANCEL_BUTTON = 0, B_DEFAULT_BUTTON = 1 };

class BRefFilter {
 public:
  virtual ~BRefFilter();
  // True shows the entry. Called on the panel window's thread, for folders
  // too.
  virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* stat,
                      const char* mimeType) = 0;
};

class BFilePanel {
 public:
  // No target means be_app; no directory means the home folder; flavours 0
  // mean files. The message is copied.
  BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
             const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
             bool allowMultipleSelection = true, BMessage* message = nullptr,
             BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
  BFilePanel(const BFilePanel&) = delete;
  BFilePanel& operator=(const BFilePanel&) = delete;
  virtual ~BFilePanel();

  void Show();
  void Hide();  // sends B_CANCEL and calls WasHidden() when it was showing
  bool IsShowing() const;
  BWindow* Window() const;

  void SetTarget(BMessenger target);
  void SetMessage(BMessage* message);     // copied; nullptr restores the default
  void SetRefFilter(BRefFilter* filter);  // not owned
  BRefFilter* RefFilter() const;

  void SetPanelDirectory(const entry_ref* ref);
  void SetPanelDirectory(const char* path);
  void GetPanelDirectory(entry_ref* ref) const;

  void SetSaveText(const char* text);
  void SetButtonLabel(file_panel_button button, const char* label);
  void SetHideWhenDone(bool on);
  bool HidesWhenDone() const;
  file_panel_mode PanelMode() const;

  // Lists the folder again.
  void Refresh();
  // The entries selected when the panel last sent them, or else now.
  void Rewind();
  status_t GetNextSelectedRef(entry_ref* ref);

  // On the panel window's thread.
  virtual void WasHidden();
  virtual void SelectionChanged();

 private:
  friend class FilePanelWindow;

  // Every call reaches the window through the messenger, which fails
  // safely once the application has closed the window.
  FilePanelWindow* fWindow;
  BMessenger fWindowMessenger;
  file_panel_mode fMode;
  std::vector<entry_ref> fSelection;
  size_t fSelectionIndex;
  bool fRewound;
};
