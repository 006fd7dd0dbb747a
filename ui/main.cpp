// Combrix: the engine, its display window and the two control windows.
// The program ends through File, "Quit" (Ctrl+Q). A termination signal
// (SIGTERM, SIGHUP, SIGINT) or the desktop's loss ends it at once without
// asking, keeping each unsaved rule list for the next start. It runs once
// per user: a later start hands the files it was given (or, without any, a
// request to come forward) to the running one and exits.
#include "ui/LifeApplication.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  const auto application = std::make_unique<LifeApplication>();
  const status_t status = application->InitCheck();
  if (status == B_ALREADY_RUNNING) {
    // A later start: the running one takes the files.
    const status_t handed = application->SetArguments(argc, argv);
    if (handed != B_OK) std::fprintf(stderr, "Combrix: %s\n", application->InitFailure());
    return handed == B_OK ? 0 : 1;
  }
  if (status != B_OK) {
    std::fprintf(stderr, "Combrix: %s\n", application->InitFailure());
    return 1;
  }
  application->SetArguments(argc, argv);
  application->WatchEndSignals();
  application->Run();
  return application->ExitStatus();
}
