// Drives the display from tests: input fed in as the desktop would (it
// travels the same road as real input, through the backend's queue and
// the server), a wait until a window has handled everything and redrawn,
// and the window's own pixels read back. Coordinates are the window's.
#pragma once

#include "interface/InterfaceDefs.h"

#include <string>
#include <vector>

class BWindow;

class DisplayDriver {
 public:
  // Starts the screenless display (B_ALREADY_RUNNING if one runs).
  static status_t StartHeadless(int32 scale = 1, BRect screen = BRect(0, 0, 1279, 1023));

  static void MouseDown(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
                        int32 clicks = 1, uint32 modifiers = 0);
  // `buttons`: those still held afterwards.
  static void MouseUp(BWindow* window, BPoint where, uint32 buttons = 0, uint32 modifiers = 0);
  static void MouseMoved(BWindow* window, BPoint where, uint32 buttons = 0, uint32 modifiers = 0);
  // A release that the desktop reports on none of the program's windows (a
  // press dragged out of them all), at a point of the screen.
  static void MouseUpOnDesktop(BPoint screen, uint32 buttons = 0, uint32 modifiers = 0);
  static void Click(BWindow* window, BPoint where, uint32 modifiers = 0);
  static void Wheel(BWindow* window, float dx, float dy);
  // One character (UTF-8) or key code such as B_ESCAPE.
  static void KeyDown(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
  static void KeyUp(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
  static void TypeKey(BWindow* window, const char* bytes, uint32 modifiers = 0);
  // Files dragged in from a file manager and let go at the point.
  static void DropFiles(BWindow* window, BPoint where, const std::vector<std::string>& paths);

  // The user acting on the window through the desktop.
  static void CloseBox(BWindow* window);
  static void Minimize(BWindow* window, bool minimize);
  static void Activate(BWindow* window);
  static void Resize(BWindow* window, float width, float height);  // frame units
  static void Move(BWindow* window, BPoint leftTop);
  static void Maximize(BWindow* window);
  static void SwitchWorkspace(int32 workspace);
  static void SetWorkspaceCount(int32 count);

  // Waits until the window has handled all input fed in so far and all it
  // caused, and has redrawn. False when it did not within `timeout`.
  static bool WaitForIdle(BWindow* window, bigtime_t timeout = 10000000);
  // Presents what the window drew and waits until it is on the screen.
  static void WaitForPresent(BWindow* window);

  // The framebuffer's pixel under a point of the window.
  static rgb_color PixelAt(BWindow* window, BPoint where);
  static bool CopyPixels(BWindow* window, std::vector<uint32>* pixels, int32* width, int32* height);
  static status_t WritePNG(BWindow* window, const char* path);
  static int64 PresentCount(BWindow* window);
  // Headless: how often the bell rang (after the server handled it).
  static int64 BeepCount();
  // The desktop's clipboard as other programs see it (headless: a string of
  // the process), and other programs putting text there.
  static std::string DesktopClipboard();
  static void SetDesktopClipboard(const std::string& text);
  // Headless: whether the desktop shows the window (shown, not minimized).
  static bool IsOnScreen(BWindow* window);
  // The tooltip the window shows now: its own window, or null when none
  // shows, and the text it shows.
  static BWindow* ToolTip(BWindow* window, std::string* text = nullptr);
  // Headless: the pixel as last presented; false without one.
  static bool ScreenPixelAt(BWindow* window, BPoint where, rgb_color* color);

  // Headless: what the stand-in window manager adds around each window with
  // a border, in frame units (from now on; by default nothing).
  static void SetFrameExtents(float left, float top, float right, float bottom);
  // Headless: whether the desktop holds `dialog` as a dialog of `window`.
  static bool IsTransientFor(BWindow* dialog, BWindow* window);
  // Headless: the picture the desktop shows for the window; false without one.
  static bool WindowIcon(BWindow* window, std::vector<uint32>* pixels, int32* width, int32* height);
  // On the SDL backend on X11: the window's X11 id, to read what the
  // desktop was told from the X server (0 elsewhere).
  static unsigned long XWindow(BWindow* window);

  // `hook` runs on the thread that shows a window for the first time, once
  // the window's thread runs and the showing thread holds none of its
  // locks, before that thread goes on; null removes it. The window may be
  // gone already: reach it by messenger.
  static void SetWindowStartedHook(void (*hook)(BWindow* window));
};
