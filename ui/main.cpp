// Combrix: the engine, its display window and the two control windows.
// The program ends through File, "Quit" (Ctrl+Q), or on a termination
// signal, which asks the application to quit in the same way. It runs once
// per user: a later start hands the files it was given (or, without any, a
// request to come forward) to the running one and exits.
#include "app/AppDefs.h"
#include "app/Messenger.h"
#include "ui/LifeApplication.h"

#include <pthread.h>
#include <csignal>
#include <cstdio>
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
  const status_t status = application->InitCheck();
  if (status == B_ALREADY_RUNNING) {
    // A later start: the running one takes the files.
    const status_t handed = application->SetArguments(argc, argv);
    if (handed != B_OK) std::fprintf(stderr, "Combrix: %s\n", application->InitFailure());
    delete application;
    return handed == B_OK ? 0 : 1;
  }
  if (status != B_OK) {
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
