// Tracks open menus for the window that opened them (the host): the host
// hands it every mouse and key message while menus are open and the
// display sends the host all input. Each open menu shows in a borderless
// window of its own, which only draws; all decisions are made here, on the
// host's thread, with screen coordinates.
#pragma once

#include "app/Messenger.h"
#include "interface/Rect.h"
#include "kernel/OS.h"

#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;
class BMessage;
class BWindow;

class MenuTracker {
 public:
  // Where a pop-up's result goes when tracking ends.
  struct Result {
    BMenuItem* item = nullptr;
    sem_id done = -1;  // released at the end
  };

  // Tracking for a menu bar (or a menu field's bar) of `host`.
  MenuTracker(BWindow* host, BMenuBar* bar);
  // A pop-up opened at `where`; `host` is the pop-up's own window.
  MenuTracker(BWindow* host, BMenu* popUp, bool deliversMessage, Result* result);
  ~MenuTracker();

  // Starts: takes the input, opens the bar's title (or the pop-up).
  // `pressed` tells whether a button is down (the press that opened it).
  void Start(int32 title, bool pressed, bool select, BPoint where);
  void Handle(BMessage* message);
  bool Done() const { return fDone; }
  BMenuBar* Bar() const { return fBar; }
  // Closes everything without invoking: Dismiss as the user would (the
  // host hears that menus ended), Cancel when the host is going away.
  void Dismiss();
  void Cancel();

  // A hidden, locked window holding `menu` at `leftTop` (screen), at least
  // `minWidth` wide, moved to stay on the screen; `frame` gets its frame.
  static BWindow* NewMenuWindow(BMenu* menu, BPoint leftTop, BRect* frame, float minWidth = 0);

 private:
  struct Level {
    BMenu* menu;
    BWindow* window;
    BRect frame;           // screen
    BMessenger messenger;  // tells whether the window still exists
  };

  void MouseDown(BPoint screen);
  void MouseUp(BPoint screen, uint32 buttons);
  void MouseMoved(BPoint screen);
  void Key(const char* bytes);

  void OpenTitle(int32 index, bool select);
  void OpenLevel(BMenu* menu, BPoint leftTop, float minWidth = 0);
  void OpenSubmenu(int32 level, int32 index, bool select);
  void CloseLevelsAfter(int32 level);
  int32 LevelAt(BPoint screen) const;
  int32 BarTitleAt(BPoint screen) const;
  BRect BarTitleFrame(int32 index) const;
  void Step(int32 level, int32 delta);
  void Finish(BMenuItem* chosen);

  BWindow* fHost;
  BMenuBar* fBar = nullptr;
  BMenu* fPopUp = nullptr;
  bool fDelivers = true;
  Result* fResult = nullptr;
  std::vector<Level> fLevels;
  int32 fTitle = -1;           // the bar's open title
  bool fOpeningPress = false;  // the press that opened the menus is still down
  bool fMoved = false;         // the mouse left the opening point
  BPoint fPressPoint;
  bool fPointerResting = false;  // opened from the keys; the pointer has not moved since
  bool fDone = false;
  bool fCancelling = false;  // the host is going away
};
