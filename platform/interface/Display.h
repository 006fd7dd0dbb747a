// Starting the display server. A BApplication opens it as it is made (and
// InitCheck() fails when no desktop can be reached); a window without an
// application starts it by itself, falling back to a screenless display.
#pragma once

#include "support/SupportDefs.h"

class BString;

enum display_backend_kind {
  B_DISPLAY_DEFAULT = 0,  // COMBRIX_DISPLAY=headless chooses the screenless one, else SDL
  B_DISPLAY_SDL = 1,
  B_DISPLAY_HEADLESS = 2
};

// B_OK, B_ALREADY_RUNNING, or an error with the reason in *why.
status_t start_display(display_backend_kind kind = B_DISPLAY_DEFAULT, BString* why = nullptr);
// For main(): when no display can be opened, prints one line that says so
// and exits with status 1.
void start_display_or_exit(const char* program, display_backend_kind kind = B_DISPLAY_DEFAULT);
// Ends the server once every window has gone (also done at exit).
void stop_display();
bool display_is_headless();
int32 display_scale();
