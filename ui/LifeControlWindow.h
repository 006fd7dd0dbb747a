// The main control window "Controler": a File menu for the application, a
// Play menu for the engine, and the render panel. It opens showing only the
// panel's upper part; enlarged, it uncovers the colour panel.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

class BMenuBar;
class RenderPanel;

class LifeControlWindow : public BWindow {
 public:
  LifeControlWindow(BPoint where, const BMessenger& engine);
  ~LifeControlWindow() override;

  // The close box only minimises: the window lives until the program ends.
  bool QuitRequested() override;

  // Found by name among the children; for whoever drives the window.
  BMenuBar* MenuBar() const;
  RenderPanel* Panel() const;
};
