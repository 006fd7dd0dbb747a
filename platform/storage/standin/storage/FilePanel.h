// Stand-in for the kit's file panel until it lands: the same interface,
// with no window. It keeps what it is told and sends nothing by itself;
// the refs, 'SAVE' and B_CANCEL messages that the real panel sends are
// sent by whoever drives it. Built only while the real panel is missing.
#pragma once

#include "app/Message.h"
#include "app/Messenger.h"
#include "storage/EntryRef.h"

#include <sys/stat.h>

#include <string>

class BNode;
class BWindow;

enum file_panel_mode { B_OPEN_PANEL = 0, B_SAVE_PANEL = 1 };
enum file_panel_button { B_CANCEL_BUTTON = 0, B_DEFAULT_BUTTON = 1 };

class BRefFilter {
 public:
  virtual ~BRefFilter();
  virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* stat,
                      const char* mimeType) = 0;
};

class BFilePanel {
 public:
  BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
             const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
             bool allowMultipleSelection = true, BMessage* message = nullptr,
             BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
  virtual ~BFilePanel();

  void Show();
  void Hide();
  bool IsShowing() const { return fShowing; }
  BWindow* Window() const { return nullptr; }
  void SetTarget(BMessenger target) { fTarget = target; }
  void SetMessage(BMessage* message);
  void SetRefFilter(BRefFilter* filter) { fFilter = filter; }
  BRefFilter* RefFilter() const { return fFilter; }
  void SetPanelDirectory(const entry_ref* ref);
  void SetPanelDirectory(const char* path);
  void GetPanelDirectory(entry_ref* ref) const;
  void SetSaveText(const char* text) { fSaveText = text != nullptr ? text : ""; }
  void SetButtonLabel(file_panel_button, const char*) {}
  void SetHideWhenDone(bool on) { fHideWhenDone = on; }
  bool HidesWhenDone() const { return fHideWhenDone; }
  file_panel_mode PanelMode() const { return fMode; }
  void Refresh() {}
  void Rewind() {}
  status_t GetNextSelectedRef(entry_ref*) { return B_ENTRY_NOT_FOUND; }
  virtual void WasHidden() {}
  virtual void SelectionChanged() {}

  // The stand-in's own, for tests: what the real panel shows in its fields.
  const std::string& SaveText() const { return fSaveText; }
  BMessenger Target() const { return fTarget; }

 private:
  file_panel_mode fMode;
  BMessenger fTarget;
  entry_ref fDirectory;
  BMessage fMessage;
  BRefFilter* fFilter;
  bool fHideWhenDone;
  bool fShowing;
  std::string fSaveText;
};
