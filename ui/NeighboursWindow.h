// "Neighbours": the 26 rules one diagram bit away from the rule the engine
// runs, each a small live field from the same soup. It follows the rule:
// a new one, from a thumbnail or anywhere else, brings its own neighbours.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

#include <memory>

class BMessageRunner;
class NeighboursView;

class NeighboursWindow : public BWindow {
 public:
  NeighboursWindow(BPoint where, const BMessenger& engine, const BMessenger& ruleTarget);
  ~NeighboursWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  NeighboursView* Thumbnails() const { return fView; }

 private:
  BMessenger fEngine;
  NeighboursView* fView;  // owned by the window
  std::unique_ptr<BMessageRunner> fFrames;
  int32 fTicks = 0;
  bigtime_t fPainted = 0;
  bool fAsking = false;
};
