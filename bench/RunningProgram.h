// The whole program on the screenless display, for the benchmarks: the
// application built, run and deleted on a thread of its own as main does,
// with its engine and windows at hand.
#pragma once

#include "app/Messenger.h"
#include "support/SupportDefs.h"

#include <thread>

class LifeApplication;
class LifeControlWindow;
class RuleControlWindow;

class RunningProgram {
 public:
  // Starts the program and returns once both control windows have drawn
  // and the engine has handled their start-up messages.
  RunningProgram();
  // Quits as File, "Quit" does and waits for the program's thread.
  ~RunningProgram();

  LifeApplication* Application() const { return fApplication; }
  LifeControlWindow* ControlWindow() const;
  RuleControlWindow* RuleWindow() const;
  const BMessenger& Engine() const { return fEngine; }

  // A benchmark program's main over the whole program: from the folder of
  // the picture sheet, on the screenless display, with `*program` running
  // while the benchmarks run. `name` goes before any error printed.
  static int BenchmarkMain(int argc, char** argv, const char* name, const char* sheetFolder,
                           RunningProgram** program);

  // Returns once the engine has handled everything sent to it so far.
  void Sync() const;
  int32 Ask(uint32 request, const char* field) const;
  // The rule word installed in the field, read under the daemon's lock.
  uint32 FieldRule() const;

 private:
  LifeApplication* fApplication;
  BMessenger fEngine;
  std::thread fRunner;
};
