// The panel's listing: reading the folder, the order of the rows, and the
// filter, which sees each entry once its type has been found.
#include "storage/private/FilePanelWindow.h"

#include "interface/ListView.h"
#include "interface/StringItem.h"
#include "interface/TextControl.h"
#include "storage/Entry.h"
#include "storage/Node.h"
#include "storage/Path.h"
#include "storage/private/EntryRefTable.h"
#include "storage/private/TypeFinder.h"
#include "support/List.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Folders first, then files; each group by name, ignoring case, then by
// the exact bytes so that the order is total.
bool ComesBefore(const FilePanelWindow::Entry& a, const FilePanelWindow::Entry& b) {
  if (a.folder != b.folder) return a.folder;
  const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
  // Names that differ without regard to case are settled here, so "apple" comes before "Bird"
  // although 'B' is the smaller byte.
  if (folded != 0) return folded < 0;
  // Reached only when the names match but for case: "README" comes before "Readme", as 'E' (69) is
  // less than 'e' (101).
  return a.name < b.name;
}

}  // namespace

bool FilePanelWindow::SetDirectory(const entry_ref* ref) {
  if (ref == nullptr || ref->name == nullptr) return false;
  BPath path(ref);
  return path.InitCheck() == B_OK && SetDirectory(std::string(path.Path()));
}

bool FilePanelWindow::SetDirectory(const std::string& path) {
  // With true the entry follows a link, so fDirectory holds the path of the folder a link leads to
  // and not that of the link.
  BEntry entry(path.c_str(), true);
  BPath resolved;
  if (entry.InitCheck() != B_OK || !entry.IsDirectory() || entry.GetPath(&resolved) != B_OK) {
    // No member has been touched yet, so a failed call leaves the old folder and its rows as they
    // were.
    return false;
  }
  fDirectory = resolved.Path();
  fPathField->SetText(fDirectory.c_str());
  // Comes after fDirectory is set, because both the reading and PathOf() work from that field.
  ListFolder();
  return true;
}

void FilePanelWindow::GetDirectory(entry_ref* ref) const {
  if (ref == nullptr) return;
  BEntry entry(fDirectory.c_str());
  if (entry.GetRef(ref) != B_OK) *ref = entry_ref();
}

void FilePanelWindow::Relist() {
  // A folder removed meanwhile: the nearest one still there.
  BPath path(fDirectory.c_str());
  // SetDirectory() does the listing itself, so the first success ends the climb: with /a/b/c and
  // /a/b gone, it tries those two and then lists /a. When there is no parent left, the old listing
  // stays.
  while (!SetDirectory(std::string(path.Path()))) {
    BPath parent;
    if (path.GetParent(&parent) != B_OK) break;
    path = parent;
  }
}

void FilePanelWindow::SetFilter(BRefFilter* filter) {
  fFilter = filter;
  // Entries whose type is still unknown stay shown here and are judged again when TakeTypes() or
  // Accepted() fills in the type.
  for (Entry& entry : fEntries)
    Judge(entry);
  ShowRows();
}

std::string FilePanelWindow::PathOf(const Entry& entry) const {
  // The root already ends in a slash; joining it like the others would give "//name".
  return fDirectory == "/" ? "/" + entry.name : fDirectory + "/" + entry.name;
}

void FilePanelWindow::ListFolder() {
  // Results name their entry by its index in fEntries, so the old search has to end before that
  // vector is filled anew.
  fFinder->Cancel();
  fRebuilding = true;
  // The list holds bare pointers to items that the entries own, so it is emptied before
  // fEntries.clear() destroys them. fRebuilding makes SelectionMoved() ignore selection changes
  // meanwhile.
  fList->MakeEmpty();
  fRebuilding = false;
  fRows.clear();
  fEntries.clear();

  const int fd = open(fDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    // Only a successful fdopendir() takes over the descriptor; after that closedir() closes it.
    if (fd >= 0) close(fd);
    ShowRows();
    return;
  }
  entry_ref first;
  bool registered = false;
  while (const dirent* found = readdir(dir)) {
    if (found->d_name[0] == '.') continue;  // hidden, and "." and ".."
    Entry entry;
    entry.name = found->d_name;
    // An entry removed since readdir() returned it is left out.
    if (fstatat(fd, found->d_name, &entry.stat, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entry.folder = S_ISDIR(entry.stat.st_mode);
    struct stat target;
    // Only the folder flag follows the link. The stat record stays the link's own, which
    // FlavorAllows() needs to recognise it, and a link leading nowhere counts as a file.
    if (S_ISLNK(entry.stat.st_mode) && fstatat(fd, found->d_name, &target, 0) == 0) {
      entry.folder = S_ISDIR(target.st_mode);
    }
    // The folder is recorded with the first entry; the others share it.
    if (!registered) {
      if (EntryRefTable::MakeRef(fDirectory, entry.name, &first) != B_OK) break;
      registered = true;
      entry.ref = first;
    } else {
      entry.ref = entry_ref(first.device, first.directory, found->d_name);
    }
    fEntries.push_back(std::move(entry));
  }
  closedir(dir);

  std::sort(fEntries.begin(), fEntries.end(), ComesBefore);
  std::vector<std::string> paths;
  paths.reserve(fEntries.size());
  // Paths are collected after the sort, so paths[i] belongs to fEntries[i]. TakeTypes() relies on
  // that, so the entries must keep their order until the next listing.
  for (Entry& entry : fEntries) {
    entry.item = std::make_unique<BStringItem>(entry.folder ? (entry.name + "/").c_str()
                                                            : entry.name.c_str());
    paths.push_back(PathOf(entry));
    Judge(entry);
  }
  ShowRows();
  fList->ScrollTo(0, 0);
  if (!paths.empty()) fFinder->Start(std::move(paths));
}

// Puts the entry to the filter once its type is known; until then it shows.
void FilePanelWindow::Judge(Entry& entry) {
  if (fFilter == nullptr) {
    entry.shown = true;
    return;
  }
  if (!entry.typeKnown) {
    entry.shown = true;
    return;
  }
  BNode node(PathOf(entry).c_str());
  // The filter gets a copy of the record, so nothing it writes there reaches entry.stat.
  struct stat st = entry.stat;
  entry.shown = fFilter->Filter(&entry.ref, &node, &st, entry.type.c_str());
}

// Whether the filter lets the entry through, finding its type now if the
// finder has not yet.
bool FilePanelWindow::Accepted(Entry& entry) {
  if (fFilter != nullptr && !entry.typeKnown) {
    TypeFinder::FindType(PathOf(entry), &entry.type);
    entry.typeKnown = true;
    // Only the shown flag changes here. The row stays until the next ShowRows(), so a caller
    // walking the selection keeps valid indexes.
    Judge(entry);
  }
  return entry.shown;
}

bool FilePanelWindow::FlavorAllows(const Entry& entry) const {
  // A link passes as a link whatever it leads to; without B_SYMLINK_NODE it is judged by its
  // target, as a folder or a file.
  if (S_ISLNK(entry.stat.st_mode) && (fFlavors & B_SYMLINK_NODE)) return true;
  return (fFlavors & (entry.folder ? B_DIRECTORY_NODE : B_FILE_NODE)) != 0;
}

void FilePanelWindow::TakeTypes() {
  for (TypeFinder::Result& result : fFinder->Take()) {
    if (result.index < 0 || result.index >= static_cast<int32>(fEntries.size())) continue;
    Entry& entry = fEntries[result.index];
    if (entry.typeKnown) continue;  // found on the spot for an open
    entry.type = std::move(result.type);
    entry.typeKnown = true;
    Judge(entry);
  }
  // Called once for the whole batch, so the list is rebuilt at most once however many types
  // arrived.
  ShowRows();
}

// Rebuilds the rows from the entries the filter lets through, keeping the
// selection and the first row in view.
void FilePanelWindow::ShowRows() {
  // Each row holds an index into fEntries. They are gathered in ascending order, which the binary
  // searches below depend on.
  std::vector<int32> rows;
  rows.reserve(fEntries.size());
  for (size_t i = 0; i < fEntries.size(); i++) {
    if (fEntries[i].shown) rows.push_back(static_cast<int32>(i));
  }
  if (rows == fRows) return;

  // Selection and top row are saved as entry indexes while fRows still matches the list, since row
  // numbers mean something else after the rebuild.
  std::vector<int32> selected = SelectedEntries();
  int32 top = fList->IndexOf(fList->Bounds().LeftTop());
  const int32 topEntry = top >= 0 && top < static_cast<int32>(fRows.size()) ? fRows[top] : -1;

  fRebuilding = true;
  fList->MakeEmpty();
  BList items(static_cast<int32>(rows.size()));
  for (int32 index : rows)
    items.AddItem(fEntries[index].item.get());
  fList->AddList(&items);
  fRows = std::move(rows);

  bool selectionLost = false;
  for (int32 entry : selected) {
    // If rows 0, 1, 2, 3 become 0, 2, 3, selected entry 3 is found at row 2, while a selected
    // entry 1 finds entry 2 instead and counts as lost.
    auto at = std::lower_bound(fRows.begin(), fRows.end(), entry);
    if (at != fRows.end() && *at == entry) {
      fList->Select(static_cast<int32>(at - fRows.begin()), true);
    } else {
      selectionLost = true;
    }
  }
  if (topEntry >= 0) {
    // If the top entry itself is gone, this finds the next one still shown; if none follows, the
    // list is not scrolled.
    auto at = std::lower_bound(fRows.begin(), fRows.end(), topEntry);
    const int32 row = static_cast<int32>(at - fRows.begin());
    if (row < static_cast<int32>(fRows.size())) fList->ScrollTo(0, fList->ItemFrame(row).top);
  }
  fRebuilding = false;
  // Must follow the reset of fRebuilding, or SelectionMoved() would return without telling the
  // panel.
  if (selectionLost) SelectionMoved();
}

std::vector<int32> FilePanelWindow::SelectedEntries() const {
  std::vector<int32> selected;
  for (int32 i = 0;; i++) {
    // A negative row marks the end of the selection.
    const int32 row = fList->CurrentSelection(i);
    if (row < 0 || row >= static_cast<int32>(fRows.size())) break;
    selected.push_back(fRows[row]);
  }
  return selected;
}

std::vector<std::string> FilePanelWindow::RowNames() const {
  std::vector<std::string> names;
  for (int32 index : fRows)
    names.push_back(fEntries[index].name);
  return names;
}

int32 FilePanelWindow::PendingTypes() const {
  int32 count = 0;
  for (const Entry& entry : fEntries)
    count += entry.typeKnown ? 0 : 1;
  return count;
}
