#include "engine/SelectionHandler.h"

#include "app/Message.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "core/PatternReader.h"
#include "core/RlePattern.h"
#include "engine/CellEditor.h"
#include "engine/LifeDaemon.h"
#include "support/TypeConstants.h"

namespace ep = engine_protocol;

namespace {

void Reply(BMessage* request, BMessage* reply) {
  request->SendReply(reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

}  // namespace

SelectionHandler::SelectionHandler(LifeDaemon* daemon, CellEditor* editor)
    : BHandler("SelectionHandler"), fDaemon(daemon), fEditor(editor) {}

void SelectionHandler::Record() {
  if (fEditor != nullptr) fEditor->RecordUserChange();
}

void SelectionHandler::MessageReceived(BMessage* message) {
  fDaemon->AssumeExclusive();
  Combrix* field = fDaemon->Field();
  // What changes the cells or the outline shows at once, also while paused.
  bool shown = true;
  // A change of the cells: a step to undo where there is a selection to
  // change, and a mark in the population history.
  auto edit = [&](auto change) {
    if (!fSelection.IsEmpty()) Record();
    change();
    fDaemon->AssumeExclusive();  // the lambda is a function of its own to clang
    fDaemon->Population()->MarkChange(PopulationHistory::kEdited);
  };
  switch (message->what) {
    case ep::kSelectFrom:
      SelectFrom(message, field);
      break;
    case ep::kSelectCells: {
      int32 row = 0, column = 0, rows = 0, columns = 0;
      message->FindInt32(ep::kRowField, &row);
      message->FindInt32(ep::kColumnField, &column);
      message->FindInt32(ep::kRowsField, &rows);
      message->FindInt32(ep::kColumnsField, &columns);
      Select(CellBlock(row, column, rows, columns), field);
      break;
    }
    case ep::kSelectAll:
      Select(field != nullptr ? CellBlock::Whole(*field) : CellBlock(), field);
      break;
    case ep::kGetSelection: {
      shown = false;
      Select(fSelection, field);  // the field may have been resized since
      BMessage reply(ep::kGetSelection);
      reply.AddInt32(ep::kRowField, fSelection.Row());
      reply.AddInt32(ep::kColumnField, fSelection.Column());
      reply.AddInt32(ep::kRowsField, fSelection.Rows());
      reply.AddInt32(ep::kColumnsField, fSelection.Columns());
      Reply(message, &reply);
      break;
    }
    case ep::kCopyCells:
    case ep::kCutCells:
      ReplyWithText(message, field);
      break;
    case ep::kClearCells:
      edit([&] { fSelection.Clear(field); });
      break;
    case ep::kClearOutside:
      if (fSelection.IsEmpty()) break;
      edit([&] { fSelection.ClearOutside(field); });
      break;
    case ep::kFillCells:
      edit([&] { fSelection.FillRandomly(field); });
      break;
    case ep::kPasteCells:
      Paste(message, field);
      break;
    case ep::kPointerCell:
      shown = false;
      PointAt(message);
      break;
    default:
      BHandler::MessageReceived(message);
      return;
  }
  if (shown) fDaemon->Redraw();
}

// A Ctrl-drag in the display: the block between the cell where it began
// and the cell under the pointer now. Pixels between dots take the nearest
// dot; off the picture the last cell found stays.
void SelectionHandler::SelectFrom(BMessage* message, Combrix* field) {
  fDaemon->AssumeExclusive();
  BPoint where;
  if (message->FindPoint(ep::kPointField, &where) != B_OK) return;
  int32 row = 0;
  int32 column = 0;
  if (!fDaemon->Geometry().CellAt(static_cast<int32>(where.x), static_cast<int32>(where.y), &row,
                                  &column))
    return;
  bool start = false;
  if (message->FindBool(ep::kStartField, &start) == B_OK && start) {
    fAnchorRow = row;
    fAnchorColumn = column;
  }
  Select(CellBlock::Between(fAnchorRow, fAnchorColumn, row, column), field);
}

// The cell under the pointer in the display, where a paste without a
// selection lands; a message without a point: the pointer left.
void SelectionHandler::PointAt(BMessage* message) {
  fDaemon->AssumeExclusive();
  BPoint where;
  fHasPointer = message->FindPoint(ep::kPointField, &where) == B_OK &&
                fDaemon->Geometry().CellAt(static_cast<int32>(where.x), static_cast<int32>(where.y),
                                           &fPointerRow, &fPointerColumn);
}

void SelectionHandler::Select(const CellBlock& block, Combrix* field) {
  fDaemon->AssumeExclusive();
  int32 width = 0;
  int32 height = 0;
  if (field != nullptr) field->GetSize(&width, &height);
  fSelection = block.ClippedTo(width, height);
  fDaemon->SetSelection(fSelection);
}

// A cut clears the block only once its text is in the reply.
void SelectionHandler::ReplyWithText(BMessage* request, Combrix* field) {
  fDaemon->AssumeExclusive();
  BMessage reply(request->what);
  const BString text =
      field != nullptr && !fSelection.IsEmpty() ? RlePattern::Write(*field, fSelection) : BString();
  if (text.Length() == 0) {
    reply.AddString(ep::kErrorField, "Nothing is selected.");
  } else {
    reply.AddData(ep::kTextField, B_RAW_TYPE, text.String(), text.Length());
    if (request->what == ep::kCutCells) {
      Record();
      fSelection.Clear(field);
      fDaemon->Population()->MarkChange(PopulationHistory::kEdited);
    }
  }
  Reply(request, &reply);
}

void SelectionHandler::Paste(BMessage* message, Combrix* field) {
  fDaemon->AssumeExclusive();
  const void* data = nullptr;
  ssize_t size = 0;
  if (message->FindData(ep::kTextField, B_RAW_TYPE, &data, &size) != B_OK) return;
  BMessage reply(ep::kPasteCells);
  PatternReader pattern;  // RLE or any other format, as an import reads
  int32 row = fSelection.Row();
  int32 column = fSelection.Column();
  if (fSelection.IsEmpty() && fHasPointer) {
    row = fPointerRow;
    column = fPointerColumn;
  } else if (fSelection.IsEmpty()) {
    fDaemon->Geometry().MiddleCell(&row, &column);
  }
  int64 lost = -1;
  const bool read = pattern.Read(static_cast<const char*>(data), size);
  if (read && field != nullptr) {
    Record();
    lost = pattern.PlaceAt(field, row, column);
  }
  if (!read)
    reply.AddString(ep::kErrorField, pattern.Error());
  else if (lost < 0)
    reply.AddString(ep::kErrorField, "The field is not ready for a pattern.");
  else {
    reply.AddInt32(ep::kRuleField, static_cast<int32>(field->Rule()));
    reply.AddInt64(ep::kLostField, lost);
    fDaemon->Population()->MarkChange(PopulationHistory::kEdited);
  }
  Reply(message, &reply);
}
