// The user's edits to the cells and their history, for the generation
// handler: strokes drawn on the display, turned from the display's pixels
// into cells as the current renderer shows them, and Undo and Redo of the
// last 100 user changes. Everything runs within the engine looper's
// dispatch, under the daemon lock, so an edit lands between two
// generations.
//
// Any other change a user makes to the cells (an import, Randomize, a cut,
// a fill, a paste ...) calls RecordUserChange() just before it changes the
// field: that is the undo step. Generations and the engine's own fill at
// start-up record nothing.
#pragma once

#include "core/FieldHistory.h"
#include "render/PictureGeometry.h"

class BMessage;
class Combrix;
class LifeDaemon;

class CellEditor {
 public:
  // Neither is owned; both outlive the editor.
  CellEditor(LifeDaemon* daemon, Combrix* field);

  // kDrawCells: the message's points, each joined to the one before by a
  // line of cells, made live or dead; the picture is painted again when a
  // cell changed. The first cell a stroke changes records its undo step.
  void Draw(const BMessage* message);
  // kEndStroke.
  void EndStroke();

  // The undo step of a user change about to be made to the field. A stroke
  // going on goes on as a new step.
  void RecordUserChange();
  // Takes a step back or forth and paints the picture; false with none.
  bool Undo();
  bool Redo();
  // Forgets every step: the field was resized.
  void Forget();

  const FieldHistory& History() const { return fHistory; }

 private:
  // Where the picture shows each cell now; false without a field, a
  // renderer or a display.
  bool Geometry(PictureGeometry* geometry) const;
  bool Apply(const PictureGeometry& geometry, PictureGeometry::Box box, bool alive);
  // Paints the changed field at once.
  void Show();
  bool Shown(bool stepped);
  // Marks the change in the daemon's population history, once a stroke.
  void MarkEdited();

  LifeDaemon* fDaemon;
  Combrix* fField;
  FieldHistory fHistory;
  bool fStroking;
  bool fRecorded;  // the stroke going on has its undo step
  bool fJoined;    // the next point is joined to fLast
  PictureGeometry::Box fLast;
  int32 fLastScale;  // the dot size fLast was found at
};
