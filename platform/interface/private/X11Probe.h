// Asks an X server directly whether it can be reached, for the words SDL does
// not give: SDL only says that its x11 driver is "not available".
#pragma once

#include <string>

class X11Probe {
 public:
  enum Outcome {
    kReachable,
    kUnreachable,  // worth another try: the server may be starting or resetting
    kBadName       // no try can succeed
  };

  // The name connections use: `name`, or DISPLAY when `name` is null.
  static std::string DisplayName(const char* name = nullptr);
  // Connects and disconnects at once; `problem` receives the X error.
  static Outcome Connect(const char* name, std::string* problem);
};
