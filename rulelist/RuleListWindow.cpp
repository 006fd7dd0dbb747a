#include "rulelist/RuleListWindow.h"

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "core/ApplicationProtocol.h"
#include "display/DroppedFiles.h"
#include "interface/Alert.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/ScrollBar.h"
#include "interface/ScrollView.h"
#include "rulelist/LoadReport.h"
#include "rulelist/RuleListProtocol.h"
#include "rulelist/RuleListView.h"
#include "storage/Directory.h"
#include "storage/DocumentSaver.h"
#include "storage/Entry.h"
#include "storage/FailureText.h"
#include "storage/File.h"
#include "storage/FilePanel.h"
#include "storage/NodeInfo.h"
#include "support/Autolock.h"
#include "support/DataIO.h"
#include "support/String.h"

#include <sys/stat.h>

#include <cstring>

namespace {

using namespace application_protocol;
using namespace rule_list_protocol;

BMenuItem* Item(const char* label, uint32 command, char shortcut) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

// Says something the user must know without holding the window's thread,
// which goes on drawing and handling input while the alert is up.
void Tell(const char* title, const BString& text) {
  BAlert* alert =
      new BAlert(title, text.String(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go(nullptr);
}

void ShowError(const char* text) {
  BAlert* alert = new BAlert("Error", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go();
}

}  // namespace

BList RuleListWindow::window_list(20);
BLocker RuleListWindow::window_list_lock("list fo RuleListWindow");

RuleListWindow::RuleListWindow(BRect frame, const BMessenger& rules)
    : BWindow(frame, "Untitled", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
      fDocumentState(kUntitled),
      fListView(nullptr),
      fMenuBar(nullptr),
      fFileMenu(nullptr),
      fEditMenu(nullptr) {
  SetSizeLimits(70, 200, 20, 10000);
  // The limits may have narrowed the window (the program's frame is 260
  // wide): the views fit what is left, or the scroll bar would lie past
  // the right edge, out of reach.
  const float width = Bounds().Width();
  const float height = Bounds().Height();

  fMenuBar = new BMenuBar(BRect(0, 0, width, 19), "rule list mbar",
                          B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
  fListView = new RuleListView(BRect(0, 20, width - B_V_SCROLL_BAR_WIDTH, height));
  fListView->SetTarget(rules);
  BScrollView* scroller = new BScrollView("rule list scroller", fListView, B_FOLLOW_ALL_SIDES, 0,
                                          false, true, B_FANCY_BORDER);

  fFileMenu = new BMenu("File", B_ITEMS_IN_COLUMN);
  fFileMenu->AddItem(Item("New", kNewRuleList, 'N'));
  fFileMenu->AddItem(Item("Open", kOpenRuleList, 'O'));
  fFileMenu->AddSeparatorItem();
  fFileMenu->AddItem(Item("Quit", B_QUIT_REQUESTED, 'Q'));
  fFileMenu->AddSeparatorItem();
  fFileMenu->AddItem(Item("About Combrix...", B_ABOUT_REQUESTED, 0));
  fFileMenu->SetTargetForItems(be_app);
  // These four stay without a target, which makes it this window.
  fFileMenu->AddItem(Item("Save", kSave, 'S'), 2);
  fFileMenu->AddItem(Item("Save As...", kSaveAs, 0), 3);
  fFileMenu->AddItem(Item("Revert", kRevert, 0), 4);
  fFileMenu->AddItem(Item("Close", B_QUIT_REQUESTED, 'W'), 5);
  fMenuBar->AddItem(fFileMenu);

  fEditMenu = new BMenu("Edit", B_ITEMS_IN_COLUMN);
  fEditMenu->AddItem(Item("Add Current Rule...", kDialogAdd, 'D'));
  fEditMenu->AddItem(Item("Cut", kCut, 'X'));
  fEditMenu->AddItem(Item("Copy", kCopy, 'C'));
  fEditMenu->AddItem(Item("Paste", kPaste, 'V'));
  fEditMenu->AddItem(Item("Rename...", kDialogRename, 0));
  // Shift with the letters of Copy and Paste, as terminals have them.
  fEditMenu->AddItem(new BMenuItem("Copy as Text", new BMessage(kCopyText), 'C', B_SHIFT_KEY));
  fEditMenu->AddItem(new BMenuItem("Paste Text", new BMessage(kPasteText), 'V', B_SHIFT_KEY));
  fMenuBar->AddItem(fEditMenu);

  AddChild(fMenuBar);
  AddChild(scroller);
  // Only a view in a window can be a target.
  fEditMenu->SetTargetForItems(fListView);

  BAutolock lock(window_list_lock);
  fOrigin = Frame().LeftTop();
  window_list.AddItem(this);
}

RuleListWindow::~RuleListWindow() {
  BAutolock lock(window_list_lock);
  window_list.RemoveItem(this);
}

void RuleListWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kSave:
      if (!fListView->IsDirty()) break;
      if (fDocumentState == kBound)
        Save(&fFileRef);
      else
        DialogSave();
      break;
    case kSaveAs:
      DialogSave();
      break;
    case B_SAVE_REQUESTED:
      SaveRequested(message);
      break;
    case B_CANCEL:
      fSavePanel.reset();
      break;
    case kRevert:
      DialogRevert();
      break;
    case kRevertConfirmed:
      Load(&fFileRef);
      break;
    case B_REFS_RECEIVED:
      LoadRequested(message);
      break;
    case kActivate:
      Activate();
      break;
    default:
      // Files dropped from a file manager open as the command line's do.
      if (!DroppedFiles::HandOn(message, false)) BWindow::MessageReceived(message);
      break;
  }
}

bool RuleListWindow::QuitRequested() {
  if (!fListView->IsDirty()) return true;
  BString text("Save changes to the document: ");
  text << "\n    \"" << Title() << "\"?";
  BAlert* alert = new BAlert("Close Alert", text.String(), "Cancel", "Don't save", "Save",
                             B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  switch (alert->Go()) {
    case 1:
      return true;
    case 2:
      if (fDocumentState == kBound && Save(&fFileRef)) return true;
      PostMessage(kSaveAs);
      return false;
    default:
      return false;
  }
}

void RuleListWindow::MenusBeginning() {
  const bool dirty = fListView->IsDirty();
  for (int32 index : {2, 4}) {
    if (BMenuItem* item = fFileMenu->ItemAt(index)) item->SetEnabled(dirty);
  }
  BWindow::MenusBeginning();
}

void RuleListWindow::WindowActivated(bool active) {
  BWindow::WindowActivated(active);
  if (!active) return;
  BAutolock lock(window_list_lock);
  window_list.RemoveItem(this);
  window_list.AddItem(this);
}

void RuleListWindow::FrameMoved(BPoint where) {
  BWindow::FrameMoved(where);
  BAutolock lock(window_list_lock);
  fOrigin = where;
}

void RuleListWindow::PlaceAt(BPoint where) {
  MoveTo(where);
  // The desktop's word of the move comes later: the next list placed may
  // ask before this window has heard it.
  BAutolock lock(window_list_lock);
  fOrigin = Frame().LeftTop();
}

bool RuleListWindow::Load(entry_ref* ref) {
  BFile file(ref, B_READ_ONLY);
  status_t status = file.InitCheck();
  struct stat st;
  if (status == B_OK) status = file.GetStat(&st);
  // A device or anything else but a regular file may keep a read waiting
  // for ever; the descriptor's own record says what was opened.
  if (status == B_OK && !S_ISREG(st.st_mode)) status = B_NOT_ALLOWED;
  LoadReport report;
  if (status == B_OK) status = fListView->LoadRules(&file, &report);
  if (status < 0) {
    Tell("Error", FailureText("Failed to load", ref->name, status));
    return false;
  }
  if (report.declined) return false;
  // A shorter list than the file's counts as a change, so that closing
  // asks before it replaces the file.
  fListView->SetDirty(report.LeftSomethingOut());
  if (report.LeftSomethingOut()) Tell("Load Alert", report.LeftOutText());
  RememberFile(*ref);
  return true;
}

bool RuleListWindow::Save(entry_ref* ref) {
  if (ChangedOnDisk(*ref) && !ConfirmReplace(*ref)) return false;
  // A failed save leaves the old file as it was; a good one keeps its
  // links, owner and attributes, and never writes over a read-only one.
  const status_t status = BDocumentSaver::Save(ref, "text/plain", [this](BDataIO* out) {
    const ssize_t written = fListView->SaveRules(out);
    return written < 0 ? static_cast<status_t>(written) : status_t(B_OK);
  });
  if (status != B_OK) {
    ShowError(FailureText("Failed to save", ref->name, status).String());
    return false;
  }
  fListView->SetDirty(false);
  RememberFile(*ref);
  return true;
}

namespace {

bool StatOf(const entry_ref& ref, struct stat* st) {
  BEntry entry(&ref, true);
  return entry.GetStat(st) == B_OK;
}

}  // namespace

BMessenger RuleListWindow::WindowShowing(const entry_ref& ref) {
  struct stat st;
  if (!StatOf(ref, &st)) return BMessenger();
  BAutolock lock(window_list_lock);
  for (int32 i = 0; i < window_list.CountItems(); i++) {
    auto* window = static_cast<RuleListWindow*>(window_list.ItemAt(i));
    const DiskState& disk = window->fDisk;
    if (disk.known && disk.device == st.st_dev && disk.node == st.st_ino) return BMessenger(window);
  }
  return BMessenger();
}

std::vector<BPoint> RuleListWindow::Origins() {
  std::vector<BPoint> origins;
  BAutolock lock(window_list_lock);
  for (int32 i = 0; i < window_list.CountItems(); i++)
    origins.push_back(static_cast<RuleListWindow*>(window_list.ItemAt(i))->fOrigin);
  return origins;
}

void RuleListWindow::RememberFile(const entry_ref& ref) {
  struct stat st;
  DiskState disk;
  if (StatOf(ref, &st)) {
    disk.known = true;
    disk.device = st.st_dev;
    disk.node = st.st_ino;
    disk.size = st.st_size;
    disk.modified = st.st_mtim;
  }
  BAutolock lock(window_list_lock);
  fDisk = disk;
}

bool RuleListWindow::ChangedOnDisk(const entry_ref& ref) {
  if (fDocumentState != kBound || !(ref == fFileRef)) return false;
  DiskState disk;
  {
    BAutolock lock(window_list_lock);
    disk = fDisk;
  }
  struct stat st;
  // A file that went meanwhile holds nothing a save could lose.
  if (!disk.known || !StatOf(ref, &st)) return false;
  return st.st_dev != disk.device || st.st_ino != disk.node || st.st_size != disk.size ||
         st.st_mtim.tv_sec != disk.modified.tv_sec || st.st_mtim.tv_nsec != disk.modified.tv_nsec;
}

bool RuleListWindow::ConfirmReplace(const entry_ref& ref) {
  BString text("The file \"");
  text << (ref.name != nullptr ? ref.name : Title())
       << "\" changed on disk since it was opened. Replace it with this list?";
  BAlert* alert = new BAlert("Save Alert", text.String(), "Cancel", "Replace", nullptr,
                             B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  return alert->Go() == 1;
}

void RuleListWindow::LoadRequested(BMessage* message) {
  entry_ref ref;
  if (message->FindRef("refs", &ref) != B_OK) return;
  BEntry entry(&ref, true);
  entry_ref resolved;
  char name[B_FILE_NAME_LENGTH];
  const bool named = entry.GetRef(&resolved) == B_OK && entry.GetName(name) == B_OK;
  if (named) ref = resolved;
  // The window takes the file only once its list holds the file's rules: a
  // file that failed or was declined leaves the binding, title and list as
  // they were, so that a later Save cannot overwrite it.
  if (!Load(&ref)) return;
  fFileRef = ref;
  if (named)
    SetTitle(name);
  else if (ref.name != nullptr)
    SetTitle(ref.name);
  fDocumentState = kBound;
}

void RuleListWindow::SaveRequested(BMessage* message) {
  const char* name = nullptr;
  entry_ref directoryRef;
  if (message->FindString("name", &name) != B_OK ||
      message->FindRef("directory", &directoryRef) != B_OK)
    return;
  // The name is one entry of that folder, not a path leading elsewhere.
  BDirectory directory(&directoryRef);
  BEntry entry;
  entry_ref ref;
  if (name[0] == '\0' || std::strchr(name, '/') != nullptr) {
    ShowError(
        FailureText("Failed to save", nullptr, "A name cannot be empty or hold \"/\".").String());
    return;
  }
  status_t status = directory.InitCheck();
  if (status == B_OK) status = entry.SetTo(&directory, name, false);
  if (status == B_OK) status = entry.GetRef(&ref);
  if (status != B_OK) {
    ShowError(FailureText("Failed to save", name, status).String());
    return;
  }
  if (!Save(&ref)) return;
  SetTitle(name);
  fFileRef = ref;
  fDocumentState = kBound;
}

void RuleListWindow::DialogSave() {
  if (fSavePanel == nullptr) {
    BMessenger target(this);
    fSavePanel = std::make_unique<BFilePanel>(B_SAVE_PANEL, &target, nullptr, 0, true, nullptr,
                                              nullptr, false, true);
    BEntry entry(&fFileRef);
    BEntry parent;
    entry_ref parentRef;
    if ((fDocumentState == kBound || fRecovered) && entry.GetParent(&parent) == B_OK &&
        parent.GetRef(&parentRef) == B_OK) {
      fSavePanel->SetPanelDirectory(&parentRef);
      fSavePanel->SetSaveText(fRecovered ? fFileRef.name : Title());
    }
  }
  fSavePanel->Show();
}

void RuleListWindow::DialogRevert() {
  if (!fListView->IsDirty() || fDocumentState != kBound) return;
  BString text("Revert to the last saved virsion of: ");
  text << "\n   \"" << Title() << "\"?";
  BAlert* alert = new BAlert("Revert Alert", text.String(), "Don't revert", "Revert", nullptr,
                             B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  if (alert->Go() == 1) PostMessage(kRevertConfirmed);
}

bool RuleListWindow::UnsavedDocument(BMallocIO* document, entry_ref* origin) {
  if (!fListView->IsDirty()) return false;
  *origin = fDocumentState == kBound || fRecovered ? fFileRef : entry_ref();
  return fListView->SaveRules(document) >= 0;
}

void RuleListWindow::MarkRecovered(const entry_ref* origin) {
  fRecovered = origin != nullptr && origin->name != nullptr;
  if (fRecovered) fFileRef = *origin;
  BString title(fRecovered ? origin->name : "Untitled");
  title << " (recovered)";
  SetTitle(title.String());
  fListView->SetDirty(true);
}
