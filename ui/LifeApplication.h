// The program's application: it builds the engine and the two control
// windows, starts them, shows the About box and runs the quit sequence.
// Rule-list documents open from here: new and empty, from the open panel, or
// from files handed to the program. An end the user did not choose (a
// termination signal, the desktop gone) keeps every unsaved list for the
// next start, which offers to reopen them.
#pragma once

#include "app/Application.h"
#include "rulelist/RecoveryStore.h"

#include <memory>
#include <vector>

class BFilePanel;
class LifeControlWindow;
class LifeLooper;
class RuleControlWindow;
class RuleFileFilter;
class RuleListWindow;
struct entry_ref;

class LifeApplication : public BApplication {
 public:
  static const char* const SIGNATURE;

  LifeApplication();
  ~LifeApplication() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;
  void ReadyToRun() override;
  void RefsReceived(BMessage* message) override;
  void AboutRequested() override;

  // For whoever drives the program from outside (tests, benchmarks). The
  // windows are null once the quit sequence has quit them.
  LifeLooper* Engine() const { return fLooper; }
  LifeControlWindow* ControlWindow() const { return fControlWindow; }
  RuleControlWindow* RuleWindow() const { return fRuleWindow; }
  // Null while no open panel exists.
  BFilePanel* OpenPanel() const { return fOpenPanel.get(); }
  // What main returns: 1 once the desktop went, else 0.
  int ExitStatus() const { return fExitStatus; }

 private:
  // Loopers, which delete themselves once they quit.
  LifeLooper* fLooper;
  LifeControlWindow* fControlWindow;
  RuleControlWindow* fRuleWindow;
  std::unique_ptr<RuleFileFilter> fRefFilter;  // every open panel's, for the program's life
  std::unique_ptr<entry_ref> fPanelDirectory;  // where the last open panel was left
  std::unique_ptr<BFilePanel> fOpenPanel;      // declared last: it goes before its filter
  // Files of the command line, opened once the program's own windows show.
  std::vector<BMessage> fLaunchRefs;
  bool fReady = false;

  void OpenLists(BMessage* message);
  // A rule-list window, hidden and locked, with the Play keys, at the first
  // cascade place no open list lies on.
  RuleListWindow* NewListWindow();
  // kFilesDropped: rule lists open, a pattern dropped on the display imports.
  void FilesDropped(BMessage* message);
  // The screen and the control windows, moved apart as far as it takes for
  // none to lie under another's title bar or border.
  void PlaceStartWindows();
  void QuitControlWindows();
  // B_END_REQUESTED: every unsaved list is kept, then the program ends.
  void KeepListsAndEnd(BMessage* message);
  // Lists kept by an earlier run: the question, and the answer to it.
  void OfferKeptLists();
  void AnswerKeptLists(BMessage* message);
  std::vector<RecoveryStore::Kept> fOffered;
  int fExitStatus = 0;
};
