// The pattern and picture files of "Controler": "Export Pattern...",
// "Import Pattern..." and "Save Picture...". A handler of the window, it
// shows the three file panels, hands what is chosen to the engine, writes
// the files the engine's answers carry, and tells of every failure in an
// alert. All three panels open in the folder last chosen in any of them.
#pragma once

#include "app/Handler.h"
#include "app/Messenger.h"

#include <memory>
#include <string>

class BFilePanel;

class PatternFiles : public BHandler {
 public:
  // Add it to the window before the items name it as their target.
  explicit PatternFiles(const BMessenger& engine);
  ~PatternFiles() override;

  void MessageReceived(BMessage* message) override;

  // Where an imported pattern's rule is shown.
  void SetRuleTarget(const BMessenger& target);

  // Reads the file at `path` and hands its text to the engine, which reads
  // the pattern, so that a bad one never reaches the field. The engine's
  // answer comes back to this handler.
  void Import(const char* path);

  // Null until first shown.
  BFilePanel* ExportPanel() const { return fExportPanel.get(); }
  BFilePanel* ImportPanel() const { return fImportPanel.get(); }
  BFilePanel* PicturePanel() const { return fPicturePanel.get(); }

 private:
  void ShowPanel(std::unique_ptr<BFilePanel>* panel, int32 mode, uint32 what);
  bool SavePath(BMessage* message, std::string* path);
  // With `rememberFolder`, the next panel opens in the file's folder.
  void ImportChosen(BMessage* message, bool rememberFolder);
  void ExportDone(BMessage* reply);
  void ImportDone(BMessage* reply);
  void PictureDone(BMessage* reply);

  BMessenger fEngine;
  BMessenger fRuleTarget;
  std::unique_ptr<BFilePanel> fExportPanel;
  std::unique_ptr<BFilePanel> fImportPanel;
  std::unique_ptr<BFilePanel> fPicturePanel;
  // The folder last chosen in any of the three, where the next one opens.
  std::string fFolder;
};
