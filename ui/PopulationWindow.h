// "Population": the live cells of the field, generation by generation, as
// a plot that grows while the field runs. The engine counts them only while
// this window is open. File > Save Picture... writes the plot as PNG, Edit >
// Copy puts the series on the desktop's clipboard as CSV, and the Scale
// menu switches between a linear and a logarithmic scale.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

#include <memory>

class BFilePanel;
class BMessageRunner;
class BStringView;
class PopulationView;

class PopulationWindow : public BWindow {
 public:
  PopulationWindow(BRect frame, const BMessenger& engine);
  ~PopulationWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  PopulationView* Plot() const { return fPlot; }
  BStringView* Status() const { return fStatus; }
  BFilePanel* PicturePanel() const { return fPicturePanel.get(); }

 private:
  void Poll();
  void Received(BMessage* reply);
  void SavePicture(BMessage* chosen);

  BMessenger fEngine;
  PopulationView* fPlot;  // owned by the window
  BStringView* fStatus;   // owned by the window
  std::unique_ptr<BMessageRunner> fPoller;
  std::unique_ptr<BFilePanel> fPicturePanel;
  int64 fSeen = 0;       // the last generation received
  bool fAsking = false;  // a request is on its way
};
