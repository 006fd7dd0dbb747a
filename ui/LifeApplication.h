// The program's application: it builds the engine and the two control
// windows, starts them, shows the About box and runs the quit sequence.
// Rule-list documents open from here once the rule library exists.
#pragma once

#include "app/Application.h"

class LifeControlWindow;
class LifeLooper;
class RuleControlWindow;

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

 private:
  LifeLooper* fLooper;
  LifeControlWindow* fControlWindow;
  RuleControlWindow* fRuleWindow;
  // The open panel, its ref filter and the directory it last showed join
  // here with the rule library.
};
