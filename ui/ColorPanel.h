// The colour panel: the sixteen swatches, the colour picker and the check
// box "Synchronize". A picked colour goes to the selected swatch and, at
// once, to the engine; with "Synchronize" on, selecting a swatch loads its
// colour into the picker.
#pragma once

#include "app/Messenger.h"
#include "interface/View.h"

class BColorControl;
class ColorStateView;
class SimpleCheckBox;

class ColorPanel : public BView {
 public:
  ColorPanel(BPoint where, BMessenger engine);
  ~ColorPanel() override;

  void AttachedToWindow() override;
  void MessageReceived(BMessage* message) override;
  void GetPreferredSize(float* width, float* height) override;

  ColorStateView* Swatches() const { return stateView; }
  BColorControl* Picker() const { return colorControl; }
  SimpleCheckBox* SyncBox() const { return syncBox; }

 private:
  ColorStateView* stateView;
  BColorControl* colorControl;
  SimpleCheckBox* syncBox;
  BMessenger target;
};
