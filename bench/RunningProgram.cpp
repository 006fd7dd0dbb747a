/*
 * Runs the whole application on a second thread so that benchmark code can drive it from its own.
 * The constructor gets the application pointer through a promise, then waits out launching and the
 * first drawing of both windows. The destructor sends a quit request and joins the thread, which
 * deletes the application itself once Run returns. Questions to the engine are messages that wait
 * for a reply, while FieldRule reads the daemon's field directly under its lock.
 */
#include "RunningProgram.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "engine/LifeDaemon.h"
#include "engine/LifeLooper.h"
#include "kernel/OS.h"
#include "testing/DisplayDriver.h"
#include "ui/LifeApplication.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <future>

namespace ep = engine_protocol;

RunningProgram::RunningProgram() : fApplication(nullptr) {
  std::promise<LifeApplication*> built;
  std::future<LifeApplication*> ready = built.get_future();
  fRunner = std::thread([&built] {
    LifeApplication* application = new LifeApplication;
    built.set_value(application);
    application->Run();
    delete application;
  });
  fApplication = ready.get();
  fEngine = BMessenger(nullptr, fApplication->Engine());
  while (fApplication->IsLaunching())
    snooze(1000);
  Sync();
  DisplayDriver::WaitForIdle(ControlWindow());
  DisplayDriver::WaitForIdle(RuleWindow());
  // Drawing may have sent the engine more messages, so a second round trip drains those too.
  Sync();
}

RunningProgram::~RunningProgram() {
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  fRunner.join();
}

LifeControlWindow* RunningProgram::ControlWindow() const { return fApplication->ControlWindow(); }

RuleControlWindow* RunningProgram::RuleWindow() const { return fApplication->RuleWindow(); }

void RunningProgram::Sync() const {
  BMessage reply;
  fEngine.SendMessage(ep::kSync, &reply);
}

// A failed send returns -1.
int32 RunningProgram::Ask(uint32 request, const char* field) const {
  BMessage reply;
  int32 value = -1;
  if (fEngine.SendMessage(request, &reply) == B_OK) reply.FindInt32(field, &value);
  return value;
}

// 0 also comes back when the lock fails or there is no field.
uint32 RunningProgram::FieldRule() const {
  LifeDaemon* daemon = fApplication->Engine()->Daemon();
  uint32 rule = 0;
  if (daemon->Lock()) {
    if (Combrix* field = daemon->Field()) rule = field->Rule();
    daemon->Unlock();
  }
  return rule;
}

int RunningProgram::BenchmarkMain(int argc, char** argv, const char* name, const char* sheetFolder,
                                  RunningProgram** program) {
  // The rule diagram finds its picture sheet in the working directory.
  if (chdir(sheetFolder) != 0) {
    std::fprintf(stderr, "%s: no folder %s\n", name, sheetFolder);
    return 1;
  }
  if (DisplayDriver::StartHeadless() != B_OK) {
    std::fprintf(stderr, "%s: the screenless display did not start\n", name);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  *program = new RunningProgram;
  benchmark::RunSpecifiedBenchmarks();
  // Joins the program's thread before the library shuts down.
  delete *program;
  *program = nullptr;
  benchmark::Shutdown();
  return 0;
}
