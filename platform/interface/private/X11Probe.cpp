/*
 * Makes a trial connection with xcb and turns its error code into an outcome and a readable text.
 */
#include "interface/private/X11Probe.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string X11Probe::DisplayName(const char* name) {
  if (name == nullptr) name = std::getenv("DISPLAY");
  return name != nullptr ? name : "";
}

X11Probe::Outcome X11Probe::Connect(const char* name, std::string* problem) {
  // Cleared so that an older error is not reported as the cause.
  errno = 0;
  xcb_connection_t* connection = xcb_connect(name, nullptr);
  // Saved at once, as the calls below may change errno.
  const int saved = errno;
  const int code = xcb_connection_has_error(connection);
  // xcb_connect returns an object even on failure, so it is released on both paths; the code was
  // read before.
  xcb_disconnect(connection);
  std::string text;
  Outcome outcome = kUnreachable;
  switch (code) {
    case 0:
      // Success leaves *problem unchanged.
      return kReachable;
    case XCB_CONN_ERROR:
      text = "cannot connect";
      if (saved != 0) text += std::string(": ") + std::strerror(saved);
      break;
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      text = "the server lacks an extension the connection needs";
      break;
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      text = "out of memory";
      break;
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
      text = "a request exceeds the server's length limit";
      break;
    case XCB_CONN_CLOSED_PARSE_ERR:
      text = "the display name cannot be parsed";
      // Overrides the kUnreachable default, as retrying the same name cannot help.
      outcome = kBadName;
      break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      text = "the server has no such screen";
      outcome = kBadName;
      break;
    default:
      text = "connection error " + std::to_string(code);
      break;
  }
  if (problem != nullptr) *problem = text;
  return outcome;
}
