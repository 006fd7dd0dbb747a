#include "engine/CellEditor.h"

#include "app/Message.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "core/FieldCells.h"
#include "display/LifeScreen.h"
#include "engine/LifeDaemon.h"
#include "render/Renderer.h"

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
      fLastDotSize(0) {}

bool CellEditor::Layout(DotLayout* layout) const {
  if (fDaemon == nullptr || fField == nullptr || !fField->InitCheck()) return false;
  fDaemon->AssumeExclusive();
  Renderer* renderer = fDaemon->CurrentRenderer();
  LifeScreen* screen = fDaemon->Screen();
  if (renderer == nullptr || screen == nullptr) return false;
  int32 width = 0;
  int32 height = 0;
  fField->GetSize(&width, &height);
  // Only the picture's size is read, which never changes.
  const PixelMap picture = screen->GetBufferInfo();
  *layout = DotLayout(renderer->ScaleX(), width, height, picture.width, picture.height);
  return true;
}

bool CellEditor::Apply(const DotLayout& layout, DotPlace dot, bool alive) {
  int32 x = 0;
  int32 y = 0;
  layout.CellOf(dot, &x, &y);
  if (FieldCell(*fField, x, y) == alive) return false;
  if (!fRecorded) {
    fHistory.Record(*fField);
    fRecorded = true;
  }
  return SetFieldCell(fField, x, y, alive);
}

void CellEditor::Draw(const BMessage* message) {
  bool start = false;
  if ((message->FindBool(ep::kStartField, &start) == B_OK && start) || !fStroking) {
    fStroking = true;
    fRecorded = false;
    fJoined = false;
  }
  int32 value = 1;
  message->FindInt32(ep::kValueField, &value);
  const bool alive = value != 0;
  DotLayout layout(1, 0, 0, 0, 0);
  if (!Layout(&layout)) return;
  bool changed = false;
  std::vector<DotPlace> line;
  BPoint point;
  for (int32 i = 0; message->FindPoint(ep::kPointField, i, &point) == B_OK; i++) {
    DotPlace dot;
    // A point off the dots breaks the line: the stroke resumes where it
    // comes back. (The test also keeps NaN and huge values from the cast.)
    if (!(point.x >= 0 && point.x < kFar && point.y >= 0 && point.y < kFar) ||
        !layout.NearestDot(static_cast<int32>(point.x), static_cast<int32>(point.y), &dot)) {
      fJoined = false;
      continue;
    }
    line.clear();
    // A line from a dot of another dot size would cross the picture.
    if (fJoined && fLastDotSize == layout.BoxWidth())
      DotLayout::Line(fLast, dot, &line);
    else
      line.push_back(dot);
    for (const DotPlace& place : line)
      changed |= Apply(layout, place, alive);
    fLast = dot;
    fLastDotSize = layout.BoxWidth();
    fJoined = true;
  }
  if (changed) Show();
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

bool CellEditor::Undo() {
  if (!fHistory.Undo(fField)) return false;
  fRecorded = false;
  Show();
  return true;
}

bool CellEditor::Redo() {
  if (!fHistory.Redo(fField)) return false;
  fRecorded = false;
  Show();
  return true;
}

void CellEditor::Forget() {
  fHistory.Clear();
  fRecorded = false;
  fJoined = false;
}
