// Files dragged in from a file manager onto one of the program's windows.
// Every window hands them on to the application, which opens rule lists
// and, when they came to the display, imports the patterns among them.
#pragma once

class BMessage;

class DroppedFiles {
 public:
  // True when `message` is such a drop, which then went to the application.
  static bool HandOn(const BMessage* message, bool onDisplay);
};
