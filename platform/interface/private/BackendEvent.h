// What a backend reports to the display server, in device pixels. The
// server turns these into the messages windows receive.
#pragma once

#include "support/SupportDefs.h"

#include <string>
#include <vector>

struct BackendEvent {
  enum Type : uint8 {
    kNone,
    kMouseDown,
    kMouseUp,
    kMouseMoved,
    kMouseWheel,
    kKeyDown,
    kKeyUp,
    kFocusGained,
    kFocusLost,
    kMinimized,
    kRestored,
    kShown,   // shown again by the desktop (its workspace came back)
    kHidden,  // hidden by the desktop (another workspace)
    kCloseRequested,
    kZoomRequested,      // the user maximised the window through the desktop
    kResized,            // width, height: the new content size
    kMoved,              // x, y: the content's new top-left on the screen
    kExposed,            // the desktop lost what was on screen; present all again
    kWorkspaceSwitched,  // workspace: the new current one; oldWorkspace
    kSync,               // a test's marker: the server hands it on in order
    kFilesDropped,       // files: dropped from another program at x, y
    kQuit                // the desktop asks the program to end
  };

  Type type = kNone;
  int32 window = -1;  // the server's window id
  float x = 0;        // mouse: within the window's content; with no window, on the screen
  float y = 0;
  int32 width = 0;
  int32 height = 0;
  uint32 buttons = 0;
  uint32 modifiers = 0;
  int32 clicks = 0;
  int32 key = 0;
  char bytes[32] = {};  // UTF-8, NUL-terminated (one character, or what a text input gave)
  float wheelX = 0;
  float wheelY = 0;
  int32 workspace = 0;
  int32 oldWorkspace = 0;
  void* cookie = nullptr;          // kSync: what the marker carries
  std::vector<std::string> files;  // kFilesDropped: absolute paths
};
