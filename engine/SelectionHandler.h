// The engine handler for the selected block and what the Edit menu does to
// the cells: select, copy, cut, clear, clear outside, fill and paste. It
// also keeps the cell under the pointer, where a paste without a selection
// lands. Every message reaches it on the engine looper's thread, which
// holds the daemon lock for the whole dispatch.
#pragma once

#include "app/Handler.h"
#include "core/CellBlock.h"

class BMessage;
class Combrix;
class LifeDaemon;

class SelectionHandler : public BHandler {
 public:
  explicit SelectionHandler(LifeDaemon* daemon);

  // kSelectCells to kPointerCell; everything else goes down the chain.
  void MessageReceived(BMessage* message) override;

 private:
  void Select(const CellBlock& block, Combrix* field);
  void ReplyWithText(BMessage* request, Combrix* field);
  void Paste(BMessage* message, Combrix* field);

  LifeDaemon* fDaemon;
  CellBlock fSelection;
  bool fHasPointer = false;
  int32 fPointerRow = 0;
  int32 fPointerColumn = 0;
};
