// A later start of the launch tests' application: hands its command line to
// the running one. Exit status 0 when it was taken, 1 when handing it over
// failed, 3 when no instance was running (this one ran instead, briefly).
#include "app/AppDefs.h"
#include "app/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
  auto* app =
      new BApplication("application/x-vnd.Combrix-LaunchTest", B_SINGLE_LAUNCH | B_ARGV_AS_REFS);
  int result = 3;
  if (app->InitCheck() == B_ALREADY_RUNNING) {
    result = app->HandArgumentsToRunningInstance(argc, argv) == B_OK ? 0 : 1;
    if (result != 0) std::fprintf(stderr, "helper: %s\n", app->InitFailure());
  }
  delete app;
  return result;
}
