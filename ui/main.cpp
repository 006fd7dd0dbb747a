// Combrix: the engine and its display window, started with dot size 1 and
// the sixteen default colours. The program ends on Ctrl+C or a termination
// signal; the display's close box only minimises it.
#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"
#include "interface/GraphicsDefs.h"
#include "render/DefaultColors.h"
#include "support/TypeConstants.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace ep = engine_protocol;

namespace {

const char* const kSignature = "application/x-vnd.Combrix-Tamsel";

void SendStartingOptions(const BMessenger& engine) {
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 1);
  engine.SendMessage(&scale);

  BMessage palette(ep::kSetColors);
  palette.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, kDefaultColors.data(),
                  sizeof(kDefaultColors));
  engine.SendMessage(&palette);
}

class EngineApplication : public BApplication {
 public:
  // Without a display there is no engine either; main() reports why.
  EngineApplication() : BApplication(kSignature), fEngine(nullptr) {
    if (InitCheck() != B_OK)
      return;
    fEngine = new LifeLooper;
    SendStartingOptions(BMessenger(nullptr, fEngine));
  }

  ~EngineApplication() override {
    if (fEngine != nullptr && fEngine->Lock())
      fEngine->Quit();
  }

  void ReadyToRun() override { fEngine->Run(); }

  // The only window is the engine's display, whose close box minimises it
  // and which the engine closes itself as it quits.
  bool QuitRequested() override { return true; }

 private:
  LifeLooper* fEngine;
};

// Signals are waited for on a thread of their own, so that quitting goes
// through the application's message loop like any other request.
void WatchForQuitSignals(sigset_t signals) {
  std::thread([signals] {
    int received = 0;
    sigwait(&signals, &received);
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  EngineApplication* application = new EngineApplication;
  if (application->InitCheck() != B_OK) {
    std::fprintf(stderr, "Combrix: %s\n", application->InitFailure());
    delete application;
    return 1;
  }
  application->SetArguments(argc, argv);
  WatchForQuitSignals(signals);
  application->Run();
  delete application;
  return 0;
}
