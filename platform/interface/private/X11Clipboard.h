// Reads the desktop's clipboard text on X11 over a connection of its own,
// in full: programs hand a large text over in pieces (the INCR protocol),
// which SDL takes for no text at all.
#pragma once

#include <string>

class X11Clipboard {
 public:
  enum Outcome {
    kRead,      // *text holds the clipboard's text (empty when it holds none)
    kOurs,      // this process holds the clipboard: ask the toolkit that put it there
    kNoAnswer,  // the server or the holder failed or did not answer in time
  };
  static Outcome Read(std::string* text);
};
