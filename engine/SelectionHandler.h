// The engine handler for the selected block and what the Edit menu does to
// the cells: select, copy, cut, clear, clear outside, fill and paste. It
// also keeps the cell under the pointer, where a paste without a selection
// lands. Every message reaches it on the engine looper's thread, which
// holds the daemon lock for the whole dispatch.
#pragma once

#include "app/Handler.h"
#include "core/CellBlock.h"

class BMessage;
class CellEditor;
class Combrix;
class LifeDaemon;

class SelectionHandler : public BHandler {
 public:
  // Each change to the cells records its undo step in `editor` (not owned;
  // it may be null).
  SelectionHandler(LifeDaemon* daemon, CellEditor* editor);

  // kSelectCells to kPointerCell; everything else goes down the chain.
  void MessageReceived(BMessage* message) override;

 private:
  void Select(const CellBlock& block, Combrix* field);
  void SelectFrom(BMessage* message, Combrix* field);
  void PointAt(BMessage* message);
  void ReplyWithText(BMessage* request, Combrix* field);
  void Paste(BMessage* message, Combrix* field);

  // The undo step of a change about to be made.
  void Record();

  LifeDaemon* fDaemon;
  CellEditor* fEditor;
  CellBlock fSelection;
  int32 fAnchorRow = 0;  // where the Ctrl-drag going on began
  int32 fAnchorColumn = 0;
  bool fHasPointer = false;
  int32 fPointerRow = 0;
  int32 fPointerColumn = 0;
};
