// Reads the desktop's clipboard text on X11 over a connection of its own,
// in full: programs hand a large text over in pieces (the INCR protocol),
// which SDL takes for no text at all.
#pragma once

#include <string>

class X11Clipboard {
 public:
  // False when the server or the holder failed or did not answer in time;
  // else *text is the clipboard's text, empty when it holds none. While it
  // waits it runs `pump` often: when this program holds the clipboard, its
  // toolkit answers there.
  static bool Read(std::string* text, void (*pump)());
};
