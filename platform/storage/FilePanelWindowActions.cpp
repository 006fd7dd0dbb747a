// What the panel does with the user's choice: going into folders, the
// typed path, opening the selection and saving under a name.
#include "storage/private/FilePanelWindow.h"

#include "app/Invoker.h"
#include "app/Message.h"
#include "interface/Alert.h"
#include "interface/ListView.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "storage/Path.h"
#include "storage/StorageDefs.h"
#include "storage/private/FilePanelProtocol.h"
#include "storage/private/MagicDatabase.h"
#include "support/Beep.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

using file_panel_protocol::kReplace;

// A name the folder can hold as one entry.
bool IsLeafName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.size() < B_FILE_NAME_LENGTH;
}

}  // namespace

// Enter and the default button: the typed path when the path field has the
// focus, otherwise the name (save) or the selection (open).
void FilePanelWindow::DefaultAction() {
  if (fPathField->TextView()->IsFocus()) {
    GoToTypedPath();
    return;
  }
  // A folder alone is gone into; in a save panel only while no name is typed.
  std::vector<int32> selected = SelectedEntries();
  const bool named = fMode == B_SAVE_PANEL && fNameField->Text()[0] != '\0';
  if (selected.size() == 1 && fEntries[selected[0]].folder && !named) {
    SetDirectory(PathOf(fEntries[selected[0]]));
    return;
  }
  if (fMode == B_SAVE_PANEL)
    SaveAs(fNameField->Text());
  else
    OpenSelection();
}

// A double-click, or Space in the list.
void FilePanelWindow::Invoked() {
  std::vector<int32> selected = SelectedEntries();
  if (selected.size() == 1 && fEntries[selected[0]].folder) {
    SetDirectory(PathOf(fEntries[selected[0]]));
    return;
  }
  if (fMode == B_SAVE_PANEL) {
    if (selected.size() == 1) SaveAs(fEntries[selected[0]].name);
    return;
  }
  OpenSelection();
}

void FilePanelWindow::OpenSelection() {
  std::vector<entry_ref> refs;
  for (int32 index : SelectedEntries()) {
    Entry& entry = fEntries[index];
    // The filter has the last word on an entry picked before its type came.
    if (FlavorAllows(entry) && Accepted(entry)) refs.push_back(entry.ref);
  }
  // A type found here on the spot leaves the window no libmagic handle.
  MagicDatabase::ReleaseThreadHandle();
  if (refs.empty() && SelectedEntries().empty() && (fFlavors & B_DIRECTORY_NODE)) {
    entry_ref here;
    GetDirectory(&here);
    refs.push_back(here);
  }
  if (refs.empty()) {
    beep();
    return;
  }
  SendRefs(refs);
}

void FilePanelWindow::GoToTypedPath() {
  std::string typed = fPathField->Text();
  if (typed == "~" || typed.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    typed = std::string(home != nullptr ? home : "/") + typed.substr(1);
  }
  if (typed.empty()) {
    beep();
    return;
  }
  if (typed[0] != '/') typed = fDirectory + "/" + typed;
  struct stat st;
  if (stat(typed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (!SetDirectory(typed)) beep();
    return;
  }
  // An open panel takes only what is there; a save panel also a new name.
  if (fMode == B_OPEN_PANEL && lstat(typed.c_str(), &st) != 0) {
    beep();
    return;
  }
  // A file, or a name still to be made: its folder, then the leaf.
  BPath path(typed.c_str(), nullptr, true);
  BPath parent;
  if (path.InitCheck() != B_OK || path.GetParent(&parent) != B_OK || !SetDirectory(parent.Path())) {
    beep();
    return;
  }
  const std::string leaf = path.Leaf();
  if (fMode == B_SAVE_PANEL) {
    fNameField->SetText(leaf.c_str());
    SaveAs(leaf);
    return;
  }
  for (size_t i = 0; i < fRows.size(); i++) {
    if (fEntries[fRows[i]].name == leaf) {
      fList->Select(static_cast<int32>(i));
      fList->ScrollToSelection();
      OpenSelection();
      return;
    }
  }
  beep();
}

void FilePanelWindow::SaveAs(const std::string& name) {
  if (!IsLeafName(name) || fAlert != nullptr) {
    beep();
    return;
  }
  const std::string path = fDirectory + "/" + name;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    SendSave(name);
    return;
  }
  struct stat target;
  if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    // Saving over a folder would lose it: go into it instead.
    if (SetDirectory(path)) fNameField->SetText("");
    return;
  }
  fReplaceName = name;
  std::string text = "The file \"" + name +
                     "\" already exists in the specified folder. Do you want to replace it?";
  fAlert = new BAlert("Replace Alert", text.c_str(), "Cancel", "Replace", nullptr, B_WIDTH_AS_USUAL,
                      B_WARNING_ALERT);
  fAlert->SetShortcut(0, B_ESCAPE);
  fAlert->Go(new BInvoker(new BMessage(kReplace), this));
}

void FilePanelWindow::ReplaceAnswered(BMessage* message) {
  fAlert = nullptr;
  int32 which = -1;
  if (message->FindInt32("which", &which) == B_OK && which == 1 && fShowing) {
    SendSave(fReplaceName);
  }
  fReplaceName.clear();
}

void FilePanelWindow::SelectionMoved() {
  if (fRebuilding) return;
  if (fMode == B_SAVE_PANEL) {
    std::vector<int32> selected = SelectedEntries();
    if (selected.size() == 1 && !fEntries[selected[0]].folder) {
      fNameField->SetText(fEntries[selected[0]].name.c_str());
    }
  }
  fPanel->SelectionChanged();
}

std::vector<entry_ref> FilePanelWindow::SelectedRefs() const {
  std::vector<entry_ref> refs;
  for (int32 index : SelectedEntries())
    refs.push_back(fEntries[index].ref);
  return refs;
}
