// Turns backend events into the messages windows receive: finds the window
// that gets the mouse (the one a button went down in keeps it until every
// button is up), drops input that a modal window blocks, keeps track of the
// active window, carries drags from window to window, and reports desktop
// changes. Server thread only.
#pragma once

#include "app/Message.h"
#include "interface/private/BackendEvent.h"

#include <memory>
#include <vector>

class DisplayServer;
class ServerWindow;

class EventRouter {
 public:
  explicit EventRouter(DisplayServer& server);

  void Handle(const BackendEvent& event);
  void StartDrag(int32 source, const BMessage& message, BPoint offset, BRect outline,
                 const BMessenger& replyTo);
  void WindowRemoved(int32 id);
  // The window gets the mouse until every button is up (a view of it
  // captured the mouse while another window had it).
  void TakeMouse(int32 id);
  // Open menus: every mouse and key event goes to the window until it
  // lets go (-1), whichever window it happened in.
  void Grab(int32 id);

  // The modal window that keeps input from `w`, or -1.
  int32 Blocker(const ServerWindow& w) const;

 private:
  void Mouse(const BackendEvent& e);
  void Key(const BackendEvent& e);
  void FocusChanged(int32 id, bool gained);
  void Drop(BPoint screen);
  // Files from another program: a B_SIMPLE_DATA of their "refs", dropped
  // where the pointer let go, as a drag within the program is.
  void DropFiles(const BackendEvent& e);
  // Escape: the drag ends where it is and nothing is dropped.
  void CancelDrag();
  void EndDrag(BPoint screen);
  // Tells each window the drag's outline overlaps (or overlapped) where it
  // is now; with `clear`, that it is gone.
  void MoveOutline(BPoint screen, bool clear);
  void PostMouse(ServerWindow& w, uint32 what, BPoint local, BPoint screen, uint32 buttons,
                 uint32 modifiers, int32 clicks, const BMessage* drag);
  void PostSimple(ServerWindow& w, uint32 what, const char* boolName, bool value);

  DisplayServer& fServer;
  int32 fActive = -1;
  int32 fMouseOwner = -1;  // the window a button went down in
  int32 fGrab = -1;
  uint32 fButtons = 0;
  BPoint fLastScreen;

  struct Drag {
    bool active = false;
    int32 source = -1;
    int32 over = -1;
    BMessage message;
    BPoint offset;
    BMessenger replyTo;
    BRect outline;                // its size; invalid: none is drawn
    std::vector<int32> outlined;  // windows showing the outline
  } fDrag;
};
