// Combrix: the engine, its display window and the two control windows.
// The program ends through File, "Quit" (Ctrl+Q). A termination signal
// (SIGTERM, SIGHUP, SIGINT) or the desktop's loss ends it at once without
// asking, keeping each unsaved rule list for the next start. It runs once
// per user and display: a later start hands the files it was given (or, without any, a
// request to come forward) to the running one and exits.
#include "ui/CommandLine.h"
#include "ui/LifeApplication.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  CommandLine line(argc, argv);
  switch (line.What()) {
    case CommandLine::kHelp:
      std::fputs(CommandLine::Usage().c_str(), stdout);
      return 0;
    case CommandLine::kVersion:
      std::fputs(CommandLine::Version().c_str(), stdout);
      return 0;
    case CommandLine::kBadOption:
      std::fprintf(stderr, "Combrix: unknown option '%s'\nTry 'Combrix --help'.\n",
                   line.BadOption().c_str());
      return 2;
    case CommandLine::kRun:
      break;
  }
  argc = line.Count();
  argv = line.Arguments();
  const auto application = std::make_unique<LifeApplication>();
  const status_t status = application->InitCheck();
  if (status == B_ALREADY_RUNNING) {
    // A later start: the running one takes the files.
    const status_t handed = application->HandArgumentsToRunningInstance(argc, argv);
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
