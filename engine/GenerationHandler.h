// The engine handler that owns the cell field: it fills the field at random,
// sets and reports the rule, and resizes the field. It alone attaches the
// field to the daemon or takes it away.
#pragma once

#include "app/Handler.h"
#include "core/PopulationHistory.h"

#include <memory>

class BMessage;
class CellEditor;
class CellPattern;
class Combrix;
class LifeDaemon;

class GenerationHandler : public BHandler {
 public:
  // Creates a 512 x 512 field and attaches it to the daemon, ready or not.
  explicit GenerationHandler(LifeDaemon* daemon);
  // Detaches the field from the daemon, then destroys it.
  ~GenerationHandler() override;

  // Handles kRandomize to kResizeField, kExportPattern, kImportPattern,
  // kSetActivity, kGetActivity, drawing (kDrawCells, kEndStroke) and the
  // history (kUndo, kRedo, kGetHistory); everything else goes down the
  // chain. Runs on the engine looper's thread, which holds the daemon lock
  // for the whole dispatch.
  void MessageReceived(BMessage* message) override;

  // Where every user change to the cells records its undo step; the other
  // handlers that change cells (the selection handler) call it too.
  CellEditor* Editor() const { return fEditor.get(); }

 private:
  void Resize(BMessage* message);
  void Export(BMessage* message);
  void Import(BMessage* message);
  void ReplyActivity(BMessage* message);
  int64 PlaceInMiddle(const CellPattern& pattern);
  void AttachField(Combrix* field);
  // For the population's plot: the user changed the field by hand.
  void MarkChange(PopulationHistory::MarkKind kind);

  void ReplyHistory(BMessage* message);

  std::unique_ptr<Combrix> fField;
  LifeDaemon* fDaemon;
  // A user's change to the cells goes through it: see CellEditor.
  std::unique_ptr<CellEditor> fEditor;
};
