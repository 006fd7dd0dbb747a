// The main control window "Controler": a File menu for the application and
// for patterns and pictures, an Edit menu for the cells, a Play menu for the
// engine, and the render
// panel. It opens showing only the panel's upper part; enlarged, it
// uncovers the colour panel.
#pragma once

#include "app/Messenger.h"
#include "ui/ControlWindow.h"

#include <functional>
#include <memory>

class ActivitySwitch;
class BFilePanel;
class BMenuBar;
class FieldEditing;
class PatternFiles;
class RenderPanel;

class LifeControlWindow : public ControlWindow {
 public:
  LifeControlWindow(BPoint where, const BMessenger& engine);
  ~LifeControlWindow() override;

  // Undo and Redo are enabled as the engine's history says.
  void MenusBeginning() override;

  // Where an imported pattern's rule is shown: the rule window, whose rule
  // panel shows it without sending it again; Play, "Set Rule..." opens
  // there too.
  void SetRuleTarget(const BMessenger& target);

  // Play > Population and File > Save Animation... open their windows, or
  // bring them forward; Play > Set Rule... asks the rule panel to.
  void MessageReceived(BMessage* message) override;

  // Found by name among the children; for whoever drives the window.
  BMenuBar* MenuBar() const;
  RenderPanel* Panel() const;
  // The panels of "Export Pattern...", "Import Pattern..." and "Save
  // Picture...", null until first shown.
  BFilePanel* ExportPanel() const;
  BFilePanel* ImportPanel() const;
  BFilePanel* PicturePanel() const;
  // Where a pattern file to import goes (control_protocol::kImportDropped).
  BMessenger PatternFilesMessenger() const;

 private:
  BMessenger fEngine;
  // The File menu's pattern and picture items are its; a handler of this
  // window.
  std::unique_ptr<PatternFiles> fFiles;
  // The Edit menu's cut, copy and paste; a handler of this window too.
  std::unique_ptr<FieldEditing> fEditing;
  // Play > Show Activity; a handler of this window.
  std::unique_ptr<ActivitySwitch> fActivity;
  void ShowOne(BMessenger* window, const std::function<BWindow*()>& make);

  BMessenger fPopulation;  // the population window while one is open
  BMessenger fAnimation;   // the animation recorder while one is open
  BMessenger fNeighbours;  // the neighbours window while one is open
  BMessenger fRuleTarget;  // where rules chosen here go: the rule panel
};
