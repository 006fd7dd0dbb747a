/*
 * Starts, stops and queries the display server through plain functions that hide the DisplayServer
 * class from their callers. Starting turns the public backend kind into the server's own and
 * passes back its status and reason. The queries also answer while no server is running: not
 * headless, and a scale of 1.
 */
#include "interface/Display.h"

#include "interface/private/DisplayServer.h"
#include "support/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

DisplayServer::BackendKind KindFor(display_backend_kind kind) {
  switch (kind) {
    case B_DISPLAY_SDL:
      return DisplayServer::kSDLBackend;
    case B_DISPLAY_HEADLESS:
      return DisplayServer::kHeadlessBackend;
    default:
      return DisplayServer::kDefaultBackend;
  }
}

}  // namespace

status_t start_display(display_backend_kind kind, BString* why) {
  DisplayServer::Options options;
  options.kind = KindFor(kind);
  std::string reason;
  status_t status = DisplayServer::Start(options, &reason);
  // Set whatever the status is, so the caller's string is overwritten on success too.
  if (why != nullptr) why->SetTo(reason.c_str());
  return status;
}

void start_display_or_exit(const char* program, display_backend_kind kind) {
  BString why;
  status_t status = start_display(kind, &why);
  // A display that is already running serves the program as well as a new one.
  if (status == B_OK || status == B_ALREADY_RUNNING) return;
  std::fprintf(stderr, "%s: cannot open a display: %s\n", program != nullptr ? program : "program",
               why.Length() > 0 ? why.String() : "no reason given");
  std::exit(1);
}

void stop_display() { DisplayServer::Stop(); }

bool display_is_headless() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr && std::strcmp(server->Backend().Name(), "headless") == 0;
}

int32 display_scale() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->Scale() : 1;
}
