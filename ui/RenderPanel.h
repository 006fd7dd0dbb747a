// The content of "Controler" below its menu bar: dot size, method and
// period menus, flash avoidance, the speed slider and, uncovered once the
// window is enlarged, the colour panel. Each control talks to the engine
// itself; the panel handles no message of its own.
#pragma once

#include "app/Messenger.h"
#include "interface/View.h"

class ColorPanel;
class SimpleCheckBox;
class SpeedSlider;

class RenderPanel : public BView {
 public:
  RenderPanel(BPoint where, const BMessenger& engine);
  ~RenderPanel() override;

  void GetPreferredSize(float* width, float* height) override;

  SpeedSlider* Speed() const { return fSpeedSlider; }
  // Found by name among the children; for whoever drives the window.
  SimpleCheckBox* FlashBox() const;
  ColorPanel* Colors() const;

 private:
  SpeedSlider* fSpeedSlider;
};
