/*
 * Keeps named rules as list rows and changes them in answer to menu messages, keys, drops and
 * dialog answers. Adding and renaming take two steps: a name dialog is opened, and its answer
 * comes back later as a message to this view. Selecting a row, by hand or from code here, sends
 * its rule to the invoker target. The rule clipboard and the last copied line are shared by all
 * lists and used only under their lock. Methods that change rows set the dirty flag; loading and
 * saving leave it to the caller to clear.
 */
#include "rulelist/RuleListView.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/DataIOText.h"
#include "core/EngineProtocol.h"
#include "core/RuleListLines.h"
#include "core/RuleName.h"
#include "interface/Window.h"
#include "rulelist/ForeignFileQuestion.h"
#include "rulelist/LoadReport.h"
#include "rulelist/NameInputDialog.h"
#include "rulelist/RuleListProtocol.h"
#include "support/Autolock.h"
#include "support/Beep.h"
#include "support/String.h"

#include <cstring>
#include <memory>

namespace ep = engine_protocol;

namespace {

using namespace rule_list_protocol;

const char* const kNameField = "name";
// A drag within the list names the row it carries: where it was and which
// row it was, so that the drop moves that row and no other.
const char* const kDragIndexField = "index";
const char* const kDragRowField = "row";
const uint32 kNoRule = 0xFFFFFFFF;

// Room for a full list of 1000 rules with 63-byte names and the longest
// rule texts, with plenty to spare.
const uint32 kReadLimit = 1 << 20;
// Only this much of the header line tells a rule list from other files.
const size_t kHeaderCompared = 7;

// Where a name dialog is made; it opens centred on its list.
const BPoint kDialogAt(100, 100);

}  // namespace

RuleItem RuleListView::clip_board("empty", 0);
BLocker RuleListView::clip_board_lock("rule clip");
std::string RuleListView::copied_line;
const char* const RuleListView::DATA_HEADER = "%Combrix vers.1.0";

RuleListView::RuleListView(BRect frame)
    : BListView(frame, "rule list", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES,
                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      fDirty(false) {}

// A list view does not delete its items, so the rows are freed here.
RuleListView::~RuleListView() { RemoveAll(); }

// The cast relies on each row being a RuleItem, as those added here are. ItemAt gives null for an
// index outside the list, which the callers use as their range check.
RuleItem* RuleListView::RuleAt(int32 index) const { return static_cast<RuleItem*>(ItemAt(index)); }

void RuleListView::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kDialogAdd:
      // Names this view as the reply handler; the answer arrives under the same code and goes to
      // DialogAdd.
      Messenger().SendMessage(ep::kGetRule, this);
      break;
    case ep::kGetRule:
      DialogAdd(message);
      break;
    case kDialogRename:
      DialogRename();
      break;
    case kCopy:
      CopyRule();
      break;
    case kCut:
      // Copying comes first, since it reads the row that RemoveRule then deletes.
      CopyRule();
      RemoveRule();
      break;
    case kPaste:
      PasteRule();
      break;
    case kRemove:
      RemoveRule();
      break;
    case kRename:
      Rename(message);
      break;
    case kAdd:
      AddRule(message);
      break;
    case kCopyText:
      CopyAsText();
      break;
    case kPasteText:
      PasteText();
      break;
    default:
      BListView::MessageReceived(message);
      break;
  }
}

void RuleListView::KeyDown(const char* bytes, int32 numBytes) {
  if (numBytes == 1 && (bytes[0] == B_BACKSPACE || bytes[0] == B_DELETE)) {
    RemoveRule();
    return;
  }
  if (numBytes == 1 && bytes[0] == B_SPACE) {
    DeselectAll();
    return;
  }
  BListView::KeyDown(bytes, numBytes);
}

void RuleListView::SelectionChanged() {
  BListView::SelectionChanged();
  // With nothing selected the index is -1, RuleData gives kNoRule and no rule is sent, so
  // deselecting leaves the target's rule as it was.
  const uint32 rule = RuleData(CurrentSelection());
  if (rule == kNoRule) return;
  BMessage message(ep::kSetRule);
  message.AddInt32(ep::kRuleField, static_cast<int32>(rule));
  Messenger().SendMessage(&message, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

bool RuleListView::InitiateDrag(BPoint where, int32 index, bool wasSelected) {
  // Only a row that was already selected starts a rule drag; other drags are left to the base
  // class.
  if (!wasSelected) return BListView::InitiateDrag(where, index, wasSelected);
  const int32 selected = CurrentSelection();
  RuleItem* item = RuleAt(selected);
  if (item == nullptr) return false;
  BMessage drag(kAdd);
  drag.AddInt32(ep::kRuleField, static_cast<int32>(item->Rule()));
  drag.AddString(kNameField, item->Text() != nullptr ? item->Text() : "");
  drag.AddInt32(kDragIndexField, selected);
  // The serial travels as a signed value and is cast back in DraggedRow, which keeps all its bits.
  drag.AddInt64(kDragRowField, static_cast<int64>(item->Serial()));
  DragMessage(&drag, ItemFrame(selected), nullptr);
  return true;
}

status_t RuleListView::Invoke(BMessage* /*message*/) {
  DialogRename();
  return B_OK;
}

void RuleListView::AddRule(const char* name, uint32 rule, int32 index) {
  const int32 count = CountItems();
  if (count >= kMaxRules) return;
  // An index equal to count is valid too and appends.
  if (index < 0 || index > count) index = count;
  AddItem(new RuleItem(name, rule), index);
  fDirty = true;
}

void RuleListView::AddRule(const char* name, uint32 rule) {
  const int32 count = CountItems();
  if (count >= kMaxRules) return;
  int32 index = CurrentSelection();
  if (index < 0 || index > count) index = count;
  AddRule(name, rule, index);
  // The new row took the selected row's index and pushed that one down: with row 2 selected, the
  // new rule is row 2 and the old one row 3. Selecting it also sends its rule through
  // SelectionChanged.
  Select(index);
  ScrollToSelection();
}

void RuleListView::AddRule(BMessage* message) {
  int32 rule = 0;
  const char* name = nullptr;
  // Checked before anything moves, so that a move never loses its row.
  if (message->FindInt32(ep::kRuleField, &rule) != B_OK ||
      message->FindString(kNameField, &name) != B_OK)
    return;
  int32 index = -1;
  // Only a drop has a place; the name dialog's answer keeps index -1 and is appended below.
  if (message->WasDropped()) {
    index = IndexOf(ConvertFromScreen(message->DropPoint()));
    if (index < 0) index = CountItems();
    // A move within this list: the dragged row goes first. The drop index
    // stays as it was, so the rule lands where it was dropped.
    if (Window() != nullptr && message->ReturnAddress() == BMessenger(this)) {
      const int32 dragged = DraggedRow(message);
      // Rows A B C D: dragging A onto C removes A and inserts at 2, giving B C A D; dragging D
      // onto B inserts at 1, giving A D B C. When the row is gone, the rule is added as a copy.
      if (dragged >= 0) {
        const bool wasSelected = IsItemSelected(dragged);
        RemoveRule(dragged);
        if (wasSelected) {
          // The selection passes to the row that closed the gap, not to the one being moved.
          if (dragged < CountItems()) Select(dragged);
          ScrollToSelection();
        }
      }
    }
  }
  // Counted only after a dragged row was taken out, so a move still works in a full list: 1000
  // rows are 999 by now.
  const int32 count = CountItems();
  if (count >= kMaxRules) {
    beep();
    return;
  }
  // Also catches a move to below the last row: with 4 rows the drop index was 4, but only 3 are
  // left, so the row goes to the end.
  if (index < 0 || index > count) index = count;
  AddItem(new RuleItem(RuleName::Clean(name).String(), static_cast<uint32>(rule)), index);
  fDirty = true;
}

int32 RuleListView::DraggedRow(const BMessage* drag) const {
  int64 serial = 0;
  int32 index = -1;
  // Without a serial there is no row to look for, and the drop adds instead of moving.
  if (drag->FindInt64(kDragRowField, &serial) != B_OK) return -1;
  drag->FindInt32(kDragIndexField, &index);
  // Rows may have come or gone since the drag began: the index is only
  // where to look first.
  if (RuleItem* item = RuleAt(index);
      item != nullptr && item->Serial() == static_cast<uint64>(serial))
    return index;
  for (int32 i = 0; i < CountItems(); i++) {
    if (RuleAt(i)->Serial() == static_cast<uint64>(serial)) return i;
  }
  return -1;
}

void RuleListView::RemoveRule(int32 index) {
  // RemoveItem only detaches the row and hands it over; the unique_ptr deletes it on return. An
  // index outside the list gives null and leaves the dirty flag alone.
  const std::unique_ptr<BListItem> item(RemoveItem(index));
  if (item == nullptr) return;
  fDirty = true;
}

void RuleListView::RemoveRule() {
  const int32 selected = CurrentSelection();
  if (selected < 0) return;
  RemoveRule(selected);
  // When the last row was removed, none moved into its place and nothing is selected.
  if (selected < CountItems()) Select(selected);
  ScrollToSelection();
}

void RuleListView::RemoveAll() {
  const bool hadItems = CountItems() > 0;
  // Going from the end keeps the remaining indexes valid; going forward would skip every second
  // row.
  for (int32 i = CountItems() - 1; i >= 0; i--)
    RemoveRule(i);
  // Set outright, not only raised: clearing a list that was already empty leaves it unchanged in
  // the window's eyes.
  fDirty = hadItems;
}

uint32 RuleListView::RuleData(int32 index) const {
  RuleItem* item = RuleAt(index);
  return item != nullptr ? item->Rule() : kNoRule;
}

void RuleListView::SetRuleData(uint32 rule, int32 index) {
  RuleItem* item = RuleAt(index);
  if (item == nullptr) return;
  item->SetRule(rule);
  InvalidateItem(index);
  fDirty = true;
}

// The text belongs to the row and must not be used after the row is renamed or removed.
// RuleName::Clean elsewhere in this class still means the core class, since a name before :: is
// never looked up as a function.
const char* RuleListView::RuleName(int32 index) const {
  RuleItem* item = RuleAt(index);
  return item != nullptr ? item->Text() : nullptr;
}

void RuleListView::SetRuleName(const char* name, int32 index) {
  RuleItem* item = RuleAt(index);
  if (item == nullptr) return;
  item->SetText(name);
  InvalidateItem(index);
  fDirty = true;
}

void RuleListView::CopyRule() {
  BAutolock lock(clip_board_lock);
  if (!lock.IsLocked()) return;
  const int32 selected = CurrentSelection();
  if (selected < 0) return;
  clip_board.SetText(RuleName(selected));
  clip_board.SetRule(RuleData(selected));
  // Remembered so that PasteRule can tell this list's own text on the desktop from text another
  // program put there.
  copied_line = SelectedLine();
  BClipboard::PutText(copied_line);
}

void RuleListView::PasteRule() {
  // Taken before the rule clipboard's lock: reading the desktop waits for
  // the display server.
  std::string text;
  BClipboard::TakeText(&text);
  BAutolock lock(clip_board_lock);
  if (!lock.IsLocked()) return;
  // Text equal to the last copied line is our own copy, so the rule clipboard is used instead of
  // parsing the line.
  if (!text.empty() && text != copied_line) {
    // The rest needs only the local text, so the shared lock is not held while rows are inserted.
    lock.Unlock();
    PasteLines(text);
    return;
  }
  const int32 count = CountItems();
  if (count >= kMaxRules) {
    beep();
    return;
  }
  int32 index = CurrentSelection();
  if (index < 0 || index > count) index = count;
  AddRule(RuleName::Clean(clip_board.Text()).String(), clip_board.Rule(), index);
  // The three-argument AddRule leaves the selection alone, so the new row is selected here.
  Select(index);
  ScrollToSelection();
}

void RuleListView::DialogAdd(BMessage* reply) {
  int32 rule = 0;
  if (reply->FindInt32(ep::kRuleField, &rule) != B_OK || Window() == nullptr) return;
  // No name is asked for a rule that would not fit.
  if (CountItems() >= kMaxRules) {
    beep();
    return;
  }
  // The dialog owns this message and sends back a copy with "name" added, which ends in
  // AddRule(BMessage*) and so at the end of the list.
  BMessage* add = new BMessage(kAdd);
  add->AddInt32(ep::kRuleField, rule);
  NameInputDialog* dialog =
      new NameInputDialog(kDialogAt, add, this, "Add current rule as:", "new rule");
  // The dialog is modal to its subset only, so it must join this window's subset before it is
  // shown to block this window.
  dialog->AddToSubset(Window());
  dialog->CenterIn(Window()->Frame());
  dialog->Show();
}

void RuleListView::DialogRename() {
  const int32 selected = CurrentSelection();
  if (Window() == nullptr) return;
  if (selected < 0) {
    beep();  // nothing to rename
    return;
  }
  NameInputDialog* dialog = new NameInputDialog(kDialogAt, new BMessage(kRename), this,
                                                "Rename rule as:", RuleName(selected));
  dialog->AddToSubset(Window());
  dialog->CenterIn(Window()->Frame());
  dialog->Show();
  beep();
}

void RuleListView::Rename(BMessage* message) {
  const char* name = nullptr;
  // The answer carries no row: the name goes to whatever row is selected when it arrives, and is
  // dropped when there is none.
  const int32 selected = CurrentSelection();
  if (message->FindString(kNameField, &name) != B_OK || selected < 0) return;
  SetRuleName(RuleName::Clean(name).String(), selected);
}

status_t RuleListView::LoadRules(BDataIO* source, LoadReport* report) {
  LoadReport unused;
  LoadReport& out = report != nullptr ? *report : unused;
  out = LoadReport();
  BString text;
  const int32 read = ReadString(source, &text, kReadLimit);
  // A read error returns before RemoveAll, so the old rows stay; the same holds for the second
  // read and for a declined file.
  if (read < 0) return read;
  // One byte more tells a file of exactly the limit from a longer one.
  bool longer = false;
  if (static_cast<uint32>(read) >= kReadLimit) {
    char more = 0;
    const ssize_t extra = source->Read(&more, 1);
    if (extra < 0) return static_cast<status_t>(extra);
    longer = extra > 0;
  }
  // Only "Open" goes on: an alert that went away unanswered declines too.
  if (std::strncmp(text.String(), DATA_HEADER, kHeaderCompared) != 0 &&
      AskToLoadForeignFile() != 0) {
    out.declined = true;
    return B_OK;
  }
  if (longer) {
    // The line the limit cut through is no entry of the file's.
    int32 end = text.Length();
    // Goes back to just behind the last line end, so a text ending in "\nabc" loses "abc"; with no
    // line end at all nothing is left.
    while (end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r')
      end--;
    text.Truncate(end);
    out.readCut = kReadLimit;
  }

  // From here on the load cannot fail. The dirty flag ends up set if rows went or came, so a
  // caller that wants the loaded list to count as unchanged must clear it.
  RemoveAll();
  int32 position = 0;
  uint32 rule = 0;
  BString name;
  bool nameCut = false;
  bool ruleTextCut = false;
  while (ReadRule(text, &position, &rule, &name, &nameCut, &ruleTextCut)) {
    // Reading goes on past the limit only to count: 1003 entries give 1000 rows and rulesLeftOut
    // 3. Shortened names and texts are counted just for rows that are kept.
    if (CountItems() >= kMaxRules) {
      out.rulesLeftOut++;
      continue;
    }
    out.namesCut += nameCut ? 1 : 0;
    out.ruleTextsCut += ruleTextCut ? 1 : 0;
    AddItem(new RuleItem(name.String(), rule));
    fDirty = true;
  }
  return B_OK;
}

ssize_t RuleListView::SaveRules(BDataIO* destination) {
  BString text(DATA_HEADER);
  text << '\n';
  for (int32 i = 0; i < CountItems(); i++) {
    RuleItem* item = RuleAt(i);
    WriteRule(&text, item->Rule(), item->Text());
  }
  const ssize_t written = WriteString(destination, &text);
  // A short write is turned into an error, so a result of 0 or more means the whole text was
  // written. The dirty flag is not touched.
  if (written >= 0 && written != static_cast<ssize_t>(text.Length())) return B_IO_ERROR;
  return written;
}
