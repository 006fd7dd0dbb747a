// What BWindow's implementation files, the rest of the kit and the test
// driver share of a window's internals.
#pragma once

#include "interface/Window.h"

class BMenuItem;
class MenuTracker;
class ServerWindow;
class ToolTipTracker;

class WindowPrivate {
 public:
  // The longest side a window may have.
  static constexpr float kMaxSide = 16383;

  // The window's record in the display server; null before it has one.
  static ServerWindow* ServerWindowOf(const BWindow* window) { return window->_ServerWindow(); }

  // The window's open menus, if any; setting another deletes the old tracker.
  static MenuTracker* MenuTrackerOf(const BWindow* window) { return window->_MenuTracker(); }
  static void SetMenuTracker(BWindow* window, MenuTracker* tracker) {
    window->_SetMenuTracker(tracker);
  }
  // The window's tooltips.
  static ToolTipTracker* ToolTipsOf(const BWindow* window) { return window->_ToolTips(); }
  // A menu item's shortcut, registered while the item's menu is in the window.
  static void AddMenuShortcut(BWindow* window, uint32 key, uint32 modifiers, BMenuItem* item) {
    window->_AddMenuShortcut(key, modifiers, item);
  }
  static void RemoveMenuShortcut(BWindow* window, BMenuItem* item) {
    window->_RemoveMenuShortcut(item);
  }

  // The window that a dialog opened now serves: the one whose thread opens
  // it, else the program's active window; null when there is none.
  static BWindow* ServedWindow();
  // Makes `dialog` a dialog of `owner` (the served window when null), centred
  // on it; a dialog with no window to serve stays where it is.
  static void OpenAsDialog(BWindow* dialog, BWindow* owner = nullptr);

  // For tests: runs on the thread that shows a window for the first time,
  // once the window's own thread runs and the showing thread holds none of
  // its locks. The window may be gone already: reach it by messenger.
  using StartedHook = void (*)(BWindow* window);
  static void SetStartedHook(StartedHook hook);
  static void WindowStarted(BWindow* window);
};
