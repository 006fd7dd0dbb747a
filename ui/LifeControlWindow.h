// The main control window "Controler": a File menu for the application and
// for patterns and pictures, an Edit menu (Undo, Redo), a Play menu for the
// engine, and the render
// panel. It opens showing only the panel's upper part; enlarged, it
// uncovers the colour panel.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

#include <memory>
#include <string>

class BFilePanel;
class BMenuBar;
class EditMenu;
class RenderPanel;

class LifeControlWindow : public BWindow {
 public:
  LifeControlWindow(BPoint where, const BMessenger& engine);
  ~LifeControlWindow() override;

  // The close box only minimises: the window lives until the program ends.
  bool QuitRequested() override;
  void MessageReceived(BMessage* message) override;
  void MenusBeginning() override;

  // Where an imported pattern's rule is shown: the rule window, whose rule
  // panel shows it without sending it again.
  void SetRuleTarget(const BMessenger& target);

  // Found by name among the children; for whoever drives the window.
  BMenuBar* MenuBar() const;
  RenderPanel* Panel() const;
  // The panels of "Export Pattern...", "Import Pattern..." and "Save
  // Picture...", null until first shown.
  BFilePanel* ExportPanel() const { return fExportPanel.get(); }
  BFilePanel* ImportPanel() const { return fImportPanel.get(); }
  BFilePanel* PicturePanel() const { return fPicturePanel.get(); }

 private:
  void ShowPanel(std::unique_ptr<BFilePanel>* panel, int32 mode, uint32 what);
  bool SavePath(BMessage* message, std::string* path);
  void ImportChosen(BMessage* message);
  void ExportDone(BMessage* reply);
  void ImportDone(BMessage* reply);
  void PictureDone(BMessage* reply);

  BMessenger fEngine;
  BMessenger fRuleTarget;
  EditMenu* fEditMenu;  // owned by the menu bar
  std::unique_ptr<BFilePanel> fExportPanel;
  std::unique_ptr<BFilePanel> fImportPanel;
  std::unique_ptr<BFilePanel> fPicturePanel;
  // The folder last chosen in any of the three, where the next one opens.
  std::string fFolder;
};
