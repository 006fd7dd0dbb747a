// Combrix: the engine, its display window and the two control windows.
// The program ends through File, "Quit" (Ctrl+Q), or on a termination
// signal, which asks the application to quit in the same way.
#include "app/AppDefs.h"
#include "app/Messenger.h"
#include "ui/LifeApplication.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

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

  LifeApplication* application = new LifeApplication;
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
