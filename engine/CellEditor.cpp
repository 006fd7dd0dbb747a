/*
 * Turns the points of a stroke into changed cells and keeps the undo history in step with them.
 * Draw takes the geometry once per message, joins the points into boxes and hands each to Apply,
 * which records the field before the stroke's first change. The picture is painted once, after the
 * whole message. Undo and Redo share the marking and painting in Shown. fRecorded and fJoined
 * carry a stroke from one message to the next.
 */
#include "engine/CellEditor.h"

#include "app/Message.h"
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "engine/LifeDaemon.h"

#include <vector>

namespace ep = engine_protocol;

namespace {

// Farther than any picture reaches.
constexpr float kFar = 1 << 20;

}  // namespace

CellEditor::CellEditor(LifeDaemon* daemon, Combrix* field)
    : fDaemon(daemon),
      fField(field),
      fStroking(false),
      fRecorded(false),
      fJoined(false),
      fLastScale(0) {}

bool CellEditor::Geometry(PictureGeometry* geometry) const {
  if (fDaemon == nullptr || fField == nullptr || !fField->InitCheck()) return false;
  fDaemon->AssumeExclusive();
  if (fDaemon->CurrentRenderer() == nullptr || fDaemon->Screen() == nullptr) return false;
  *geometry = fDaemon->Geometry();
  return true;
}

// True only when the cell changed: a box with no cell under it, or a cell already in the wanted
// state, returns false before anything is recorded.
bool CellEditor::Apply(const PictureGeometry& geometry, PictureGeometry::Box box, bool alive) {
  int32 row = 0;
  int32 column = 0;
  if (!geometry.CellOfBox(box.x, box.b, &row, &column)) return false;
  int32 width = 0;
  int32 height = 0;
  fField->GetSize(&width, &height);
  uint32* cells = cell_rows::Row(fField->GetBuffer(), width, row);
  if (cell_rows::IsAlive(cells, column) == alive) return false;
  if (!fRecorded) {
    // The record must precede the write below, or undoing would bring back a field that already
    // holds the stroke's first cell.
    fHistory.Record(*fField);
    fRecorded = true;
    MarkEdited();
  }
  cell_rows::SetRange(cells, column, column + 1, alive);
  cell_rows::RefreshGhostRows(fField->GetBuffer(), width, height);
  return true;
}

void CellEditor::Draw(const BMessage* message) {
  bool start = false;
  // With no stroke going on, points begin one even when the message lacks the start flag.
  if ((message->FindBool(ep::kStartField, &start) == B_OK && start) || !fStroking) {
    fStroking = true;
    fRecorded = false;
    fJoined = false;
  }
  int32 value = 1;
  message->FindInt32(ep::kValueField, &value);
  const bool alive = value != 0;
  PictureGeometry geometry(0, 0, 1, 1, 0, 0);
  if (!Geometry(&geometry)) return;
  bool changed = false;
  std::vector<PictureGeometry::Box> line;
  BPoint point;
  for (int32 i = 0; message->FindPoint(ep::kPointField, i, &point) == B_OK; i++) {
    PictureGeometry::Box box;
    // A point off the dots breaks the line: the stroke resumes where it
    // comes back. (The test also keeps NaN and huge values from the cast.)
    if (!(point.x >= 0 && point.x < kFar && point.y >= 0 && point.y < kFar) ||
        !geometry.NearestDot(static_cast<int32>(point.x), static_cast<int32>(point.y), &box.x,
                             &box.b)) {
      fJoined = false;
      continue;
    }
    line.clear();
    // A line from a dot of another dot size would cross the picture.
    if (fJoined && fLastScale == geometry.ScaleX())
      PictureGeometry::Line(fLast, box, &line);
    else
      line.push_back(box);
    // The |= runs Apply for every box; a short-circuiting || would stop drawing after the first
    // changed cell.
    for (const PictureGeometry::Box& place : line)
      changed |= Apply(geometry, place, alive);
    // Kept even if no cell changed, so the line goes on from here.
    fLast = box;
    fLastScale = geometry.ScaleX();
    fJoined = true;
  }
  if (changed) Show();
}

void CellEditor::MarkEdited() {
  if (fDaemon == nullptr) return;
  fDaemon->AssumeExclusive();
  fDaemon->Population()->MarkChange(PopulationHistory::kEdited);
}

void CellEditor::Show() {
  if (fDaemon == nullptr) return;
  fDaemon->AssumeExclusive();
  fDaemon->Redraw();
}

void CellEditor::EndStroke() {
  fStroking = false;
  fJoined = false;
}

void CellEditor::RecordUserChange() {
  if (fField != nullptr) fHistory.Record(*fField);
  fRecorded = false;
}

bool CellEditor::Undo() { return Shown(fHistory.Undo(fField)); }

bool CellEditor::Redo() { return Shown(fHistory.Redo(fField)); }

// After a step back or forth: a stroke going on goes on as a new step.
bool CellEditor::Shown(bool stepped) {
  if (!stepped) return false;
  fRecorded = false;
  MarkEdited();
  Show();
  return true;
}

void CellEditor::Forget() {
  fHistory.Clear();
  fRecorded = false;
  // fLast was found in the picture of the old field, so the next point starts a fresh line.
  fJoined = false;
}
