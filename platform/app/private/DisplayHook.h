// How BApplication opens the display and lets go of it. The display belongs
// to the Interface Kit, which lies above this kit and fills the hook in when
// it is linked into the program; without it an application has no display.
#pragma once

#include "support/SupportDefs.h"

#include <string>

struct DisplayHook {
  // B_OK when this call opened the display, B_ALREADY_RUNNING when it was
  // open already, else an error with the reason in *why.
  status_t (*open)(std::string* why);
  // Closes the display that open() opened.
  void (*close)();
  // Restores the application's minimised windows and brings its frontmost
  // shown window forward; may be null.
  void (*activate)();
  // The application ends without asking: whatever waits for the user's
  // answer (an alert) is answered; may be null. Any thread.
  void (*end)();
};

// The hook lives as long as the program; null removes it.
void set_display_hook(const DisplayHook* hook);
const DisplayHook* display_hook();
