// What a window and the display server share: the framebuffer, the mouse
// as the server last saw it, and the flags by which presents, pulses and
// mouse moves are coalesced. The server's own view of the window (frame,
// visibility, feel, subset) lives in State and is touched only on the
// server thread.
#pragma once

#include "app/Messenger.h"
#include "interface/InterfaceDefs.h"
#include "interface/private/Framebuffer.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BMessage;

class ServerWindow {
 public:
  ServerWindow(int32 id, const BMessenger& target) : fId(id), fTarget(target) {}
  ServerWindow(const ServerWindow&) = delete;
  ServerWindow& operator=(const ServerWindow&) = delete;

  int32 Id() const { return fId; }
  const BMessenger& Target() const { return fTarget; }
  Framebuffer& Buffer() { return fBuffer; }

  // The mouse in window coordinates, as the last input event left it.
  void SetMouse(BPoint where, uint32 buttons) {
    std::lock_guard<std::mutex> lock(fMouseLock);
    fMouseWhere = where;
    fMouseButtons = buttons;
  }
  void GetMouse(BPoint* where, uint32* buttons) const {
    std::lock_guard<std::mutex> lock(fMouseLock);
    if (where != nullptr) *where = fMouseWhere;
    if (buttons != nullptr) *buttons = fMouseButtons;
  }

  // A mouse move may be skipped when a newer one follows it with no button
  // event in between (its serial is above the barrier).
  bool MoveIsStale(int64 serial) const {
    return fLatestMove.load() > serial && fMoveBarrier.load() < serial;
  }

  std::atomic<bool> presentQueued{false};
  std::atomic<int64> presents{0};
  std::atomic<bool> pulsePending{false};
  std::atomic<bigtime_t> pulseRate{0};

  struct State {
    BRect frame;  // content, screen coordinates
    std::string title;
    window_look look = B_TITLED_WINDOW_LOOK;
    window_feel feel = B_NORMAL_WINDOW_FEEL;
    uint32 flags = 0;
    uint32 workspaces = 1;
    int32 transientFor = -1;  // the window this one serves, or -1
    bool created = false;
    bool shown = false;
    bool minimized = false;
    bool desktopHidden = false;  // hidden by the desktop (another workspace)
    int64 showSerial = 0;        // order of showing, for modal stacking
    float minWidth = 0;
    float maxWidth = 1e9F;
    float minHeight = 0;
    float maxHeight = 1e9F;
    std::vector<int32> subset;     // windows a subset feel applies to
    bool subsetHidden = false;     // off the screen while every window of its subset is
    std::deque<BMessage*> outbox;  // messages that found the port full
    bigtime_t nextPulse = 0;
  };
  State& ServerState() { return fState; }
  const State& ServerState() const { return fState; }

 private:
  friend class DisplayServer;
  friend class EventRouter;

  const int32 fId;
  const BMessenger fTarget;
  Framebuffer fBuffer;
  mutable std::mutex fMouseLock;
  BPoint fMouseWhere;
  uint32 fMouseButtons = 0;
  std::atomic<int64> fLatestMove{0};
  std::atomic<int64> fMoveBarrier{0};
  State fState;
};
