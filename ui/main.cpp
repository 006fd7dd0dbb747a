// Combrix: the engine and its display window. The control windows and the
// rule lists join in later; until then the picture runs with the defaults
// the panels would send (dot size 1, the sixteen default colours), and the
// program ends on Ctrl+C or a termination signal.
#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"
#include "interface/Display.h"
#include "interface/GraphicsDefs.h"
#include "support/TypeConstants.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace ep = engine_protocol;

namespace {

const char* const kSignature = "application/x-vnd.Combrix-Tamsel";

void SendStartingOptions(const BMessenger& engine) {
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 1);
  engine.SendMessage(&scale);

  rgb_color colors[16];
  colors[0] = rgb_color{0, 0, 0, 255};
  for (int k = 1; k < 16; k++)
    colors[k] = rgb_color{static_cast<uint8>(16 * k), 255, 0, 255};
  BMessage palette(ep::kSetColors);
  palette.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colors, sizeof(colors));
  engine.SendMessage(&palette);
}

class EngineApplication : public BApplication {
 public:
  EngineApplication() : BApplication(kSignature), fEngine(new LifeLooper) {
    SendStartingOptions(BMessenger(nullptr, fEngine));
  }

  ~EngineApplication() override {
    if (fEngine->Lock())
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

int main() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  start_display_or_exit("Combrix");
  EngineApplication* application = new EngineApplication;
  WatchForQuitSignals(signals);
  application->Run();
  delete application;
  stop_display();
  return 0;
}
