#include "interface/private/EventRouter.h"

#include "app/private/RefsHook.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/WindowFeels.h"
#include "kernel/OS.h"

#include <algorithm>

EventRouter::EventRouter(DisplayServer& server) : fServer(server) {}

int32 EventRouter::Blocker(const ServerWindow& w) const {
  const ServerWindow::State& mine = w.ServerState();
  int32 blocker = -1;
  int64 newest = 0;
  for (const auto& entry : fServer.Windows()) {
    if (entry.first == w.Id()) continue;
    const ServerWindow::State& m = entry.second->ServerState();
    if (!is_modal_feel(m.feel) || !m.shown || m.minimized) continue;
    if (m.feel == B_MODAL_SUBSET_WINDOW_FEEL) {
      // The subset is named: its windows are kept out whenever they showed.
      if (std::find(m.subset.begin(), m.subset.end(), w.Id()) == m.subset.end()) continue;
    } else if (mine.showSerial > m.showSerial) {
      // What was shown after the modal window (its own menus, an alert it
      // opened) stays usable.
      continue;
    }
    if (m.showSerial > newest) {
      newest = m.showSerial;
      blocker = entry.first;
    }
  }
  return blocker;
}

void EventRouter::Handle(const BackendEvent& e) {
  switch (e.type) {
    case BackendEvent::kMouseDown:
    case BackendEvent::kMouseUp:
    case BackendEvent::kMouseMoved:
    case BackendEvent::kMouseWheel:
      Mouse(e);
      return;
    case BackendEvent::kKeyDown:
    case BackendEvent::kKeyUp:
      Key(e);
      return;
    case BackendEvent::kFocusGained:
    case BackendEvent::kFocusLost:
      FocusChanged(e.window, e.type == BackendEvent::kFocusGained);
      return;
    case BackendEvent::kWorkspaceSwitched: {
      fServer.SetWorkspace(e.workspace);
      for (const auto& entry : fServer.Windows()) {
        ServerWindow& w = *entry.second;
        uint32 mask = w.ServerState().workspaces;
        for (int32 k = 0; k < 2; k++) {
          int32 ws = k == 0 ? e.oldWorkspace : e.workspace;
          if (ws < 0 || ws > 31 || (mask & (1U << ws)) == 0) continue;
          auto* m = new BMessage(B_WORKSPACE_ACTIVATED);
          m->AddInt64("when", system_time());
          m->AddInt32("workspace", ws);
          m->AddBool("active", k == 1);
          fServer.Post(w, m, false);
        }
      }
      return;
    }
    case BackendEvent::kSync: {
      auto w = fServer.Find(e.window);
      sem_id sem = static_cast<sem_id>(reinterpret_cast<intptr_t>(e.cookie));
      if (!w) {
        release_sem(sem);
        return;
      }
      auto* m = new BMessage(kMsgIdleMarker);
      m->AddInt32("sem", sem);
      m->AddInt32("rounds", 0);
      if (!fServer.Post(*w, m, false)) release_sem(sem);
      return;
    }
    case BackendEvent::kQuit:
      return;
    case BackendEvent::kFilesDropped:
      DropFiles(e);
      return;
    default:
      break;
  }

  auto w = fServer.Find(e.window);
  if (!w) return;
  ServerWindow::State& st = w->ServerState();
  int32 scale = fServer.Scale();
  switch (e.type) {
    case BackendEvent::kMinimized:
    case BackendEvent::kRestored: {
      bool minimized = e.type == BackendEvent::kMinimized;
      if (st.minimized == minimized) return;
      st.minimized = minimized;
      if (!minimized) fServer.MarkAllDirty(*w);
      PostSimple(*w, B_MINIMIZE, "minimize", minimized);
      fServer.UpdateSubsetVisibility();
      return;
    }
    case BackendEvent::kShown:
    case BackendEvent::kHidden: {
      bool hidden = e.type == BackendEvent::kHidden;
      if (st.desktopHidden == hidden) return;
      st.desktopHidden = hidden;
      auto* m = new BMessage(B_WORKSPACE_ACTIVATED);
      m->AddInt64("when", system_time());
      m->AddInt32("workspace", fServer.CurrentWorkspace());
      m->AddBool("active", !hidden);
      fServer.Post(*w, m, false);
      if (!hidden) fServer.MarkAllDirty(*w);
      return;
    }
    case BackendEvent::kZoomRequested:
      // Back where it was before the desktop maximised it, if it was, then
      // zoomed in place up to what it can show, as its zoom button does.
      if (e.width > 0 && e.height > 0) {
        BackendEvent back = e;
        back.type = BackendEvent::kMoved;
        Handle(back);
        back.type = BackendEvent::kResized;
        Handle(back);
      }
      if ((st.flags & B_NOT_ZOOMABLE) == 0) fServer.Post(*w, new BMessage(B_ZOOM), false);
      return;
    case BackendEvent::kCloseRequested: {
      int32 blocker = Blocker(*w);
      if (blocker >= 0) {
        fServer.Backend().ActivateWindow(blocker);
        return;
      }
      auto* m = new BMessage(B_QUIT_REQUESTED);
      m->AddInt64("when", system_time());
      fServer.Post(*w, m, false);
      return;
    }
    case BackendEvent::kResized: {
      float width = static_cast<float>(e.width) / scale - 1;
      float height = static_cast<float>(e.height) / scale - 1;
      st.frame.right = st.frame.left + width;
      st.frame.bottom = st.frame.top + height;
      auto* m = new BMessage(B_WINDOW_RESIZED);
      m->AddInt64("when", system_time());
      m->AddFloat("width", width);
      m->AddFloat("height", height);
      fServer.Post(*w, m, false);
      // A desktop window that changed size has a new, empty surface, also when
      // the program asked for the size and will not redraw: show it again.
      fServer.MarkAllDirty(*w);
      return;
    }
    case BackendEvent::kMoved: {
      BPoint where(e.x / scale, e.y / scale);
      st.frame.OffsetTo(where);
      auto* m = new BMessage(B_WINDOW_MOVED);
      m->AddInt64("when", system_time());
      m->AddPoint("where", where);
      fServer.Post(*w, m, false);
      return;
    }
    case BackendEvent::kExposed:
      fServer.MarkAllDirty(*w);
      return;
    default:
      return;
  }
}

void EventRouter::PostSimple(ServerWindow& w, uint32 what, const char* boolName, bool value) {
  auto* m = new BMessage(what);
  m->AddInt64("when", system_time());
  m->AddBool(boolName, value);
  fServer.Post(w, m, false);
}

void EventRouter::FocusChanged(int32 id, bool gained) {
  // A pop-up (an open menu) never takes the focus, even where the desktop
  // hands it over.
  if (auto w = fServer.Find(id); w && (w->ServerState().flags & B_AVOID_FOCUS) != 0) return;
  if (gained) {
    if (fActive == id) return;
    if (fActive >= 0) {
      if (auto old = fServer.Find(fActive)) PostSimple(*old, B_WINDOW_ACTIVATED, "active", false);
    }
    fActive = -1;
    auto w = fServer.Find(id);
    if (!w) return;
    fActive = id;
    fServer.Raise(id);
    PostSimple(*w, B_WINDOW_ACTIVATED, "active", true);
    int32 blocker = Blocker(*w);
    if (blocker >= 0) fServer.Backend().ActivateWindow(blocker);
    return;
  }
  if (fActive != id) return;
  fActive = -1;
  if (auto w = fServer.Find(id)) PostSimple(*w, B_WINDOW_ACTIVATED, "active", false);
}

void EventRouter::PostMouse(ServerWindow& w, uint32 what, BPoint local, BPoint screen,
                            uint32 buttons, uint32 modifiers, int32 clicks, const BMessage* drag) {
  auto* m = new BMessage(what);
  m->AddInt64("when", system_time());
  m->AddPoint("where", local);
  m->AddPoint(kFieldScreenWhere, screen);
  m->AddInt32("buttons", static_cast<int32>(buttons));
  m->AddInt32("modifiers", static_cast<int32>(modifiers));
  if (what == B_MOUSE_DOWN) m->AddInt32("clicks", std::max<int32>(1, clicks));
  if (drag != nullptr) m->AddMessage(kFieldDragMessage, drag);
  if (what == B_MOUSE_MOVED) {
    int64 serial = w.fLatestMove.load() + 1;
    m->AddInt64(kFieldMoveSerial, serial);
    if (fServer.Post(w, m, true)) w.fLatestMove.store(serial);
    return;
  }
  w.fMoveBarrier.store(w.fLatestMove.load());
  fServer.Post(w, m, false);
}

void EventRouter::Mouse(const BackendEvent& e) {
  auto source = fServer.Find(e.window);
  // A window that went meanwhile: where it was is not known.
  if (!source && e.window >= 0) return;
  if (e.type == BackendEvent::kMouseWheel) {
    if (!source) return;
    // The wheel turns where the mouse already is.
    if (Blocker(*source) >= 0) return;
    auto* m = new BMessage(B_MOUSE_WHEEL_CHANGED);
    m->AddInt64("when", system_time());
    m->AddFloat("be:wheel_delta_x", e.wheelX);
    m->AddFloat("be:wheel_delta_y", e.wheelY);
    fServer.Post(*source, m, false);
    return;
  }
  int32 scale = fServer.Scale();
  // No window: the desktop reports the pointer where none of ours is, in
  // the screen's coordinates. That still belongs to the window holding a
  // press, and above all its release, which ends the press there.
  BPoint screen = BPoint(e.x / scale, e.y / scale);
  if (source) screen += source->ServerState().frame.LeftTop();
  std::shared_ptr<ServerWindow> target = source;
  if (fGrab >= 0) {
    if (auto grab = fServer.Find(fGrab)) target = grab;
  } else if (fMouseOwner >= 0 && (!source || fMouseOwner != source->Id())) {
    if (auto owner = fServer.Find(fMouseOwner)) target = owner;
  }
  if (!target) return;
  BPoint local = screen - target->ServerState().frame.LeftTop();
  fServer.SetModifiers(e.modifiers);
  fServer.SetButtons(e.buttons);
  fButtons = e.buttons;
  fLastScreen = screen;
  // Every window knows where the mouse is, inside it or not (GetMouse).
  for (const auto& entry : fServer.Windows()) {
    entry.second->SetMouse(screen - entry.second->ServerState().frame.LeftTop(), e.buttons);
  }

  if (e.type == BackendEvent::kMouseDown && fMouseOwner < 0) fMouseOwner = target->Id();
  bool released = e.type == BackendEvent::kMouseUp && e.buttons == 0;

  int32 blocker = Blocker(*target);
  if (blocker >= 0) {
    if (e.type == BackendEvent::kMouseDown) {
      fServer.Backend().ActivateWindow(blocker);
      fServer.Backend().Beep();
    }
    if (released) fMouseOwner = -1;
    return;
  }

  if (fDrag.active) {
    int32 over = fServer.WindowAt(screen);
    if (over != fDrag.over && fDrag.over >= 0 && fDrag.over != target->Id()) {
      // The window left behind hears of the mouse once more, outside it.
      if (auto left = fServer.Find(fDrag.over)) {
        PostMouse(*left, B_MOUSE_MOVED, screen - left->ServerState().frame.LeftTop(), screen,
                  e.buttons, e.modifiers, 0, &fDrag.message);
      }
    }
    fDrag.over = over;
    if (e.type == BackendEvent::kMouseMoved && over >= 0 && over != target->Id()) {
      if (auto hovered = fServer.Find(over)) {
        if (Blocker(*hovered) < 0) {
          PostMouse(*hovered, B_MOUSE_MOVED, screen - hovered->ServerState().frame.LeftTop(),
                    screen, e.buttons, e.modifiers, 0, &fDrag.message);
        }
      }
    }
  }

  uint32 what = e.type == BackendEvent::kMouseDown ? B_MOUSE_DOWN
                : e.type == BackendEvent::kMouseUp ? B_MOUSE_UP
                                                   : B_MOUSE_MOVED;
  const BMessage* drag = fDrag.active && fDrag.over == target->Id() ? &fDrag.message : nullptr;
  if (fDrag.active && e.type == BackendEvent::kMouseMoved) MoveOutline(screen, false);
  if (released && fDrag.active) Drop(screen);
  PostMouse(*target, what, local, screen, e.buttons, e.modifiers, e.clicks, drag);
  if (released) fMouseOwner = -1;
}

void EventRouter::Key(const BackendEvent& e) {
  auto w = fServer.Find(fGrab >= 0 ? fGrab : e.window);
  if (!w) w = fServer.Find(e.window);
  if (!w) return;
  fServer.SetModifiers(e.modifiers);
  // While something is dragged the keys belong to the drag, as on a
  // desktop: none reaches a window, where it could change what is being
  // dragged (select another row, delete it). Escape gives the drag up.
  if (fDrag.active) {
    if (e.type == BackendEvent::kKeyDown && e.bytes[0] == B_ESCAPE && e.bytes[1] == 0) CancelDrag();
    return;
  }
  if (Blocker(*w) >= 0) return;
  auto* m = new BMessage(e.type == BackendEvent::kKeyDown ? B_KEY_DOWN : B_KEY_UP);
  m->AddInt64("when", system_time());
  m->AddString("bytes", e.bytes);
  for (const char* b = e.bytes; *b != 0; b++)
    m->AddInt8("byte", static_cast<int8>(*b));
  m->AddInt32("key", e.key);
  m->AddInt32("modifiers", static_cast<int32>(e.modifiers));
  m->AddInt32("raw_char", static_cast<unsigned char>(e.bytes[0]));
  fServer.Post(*w, m, false);
}

void EventRouter::StartDrag(int32 source, const BMessage& message, BPoint offset, BRect outline,
                            const BMessenger& replyTo) {
  if (fDrag.active) MoveOutline(fLastScreen, true);
  fDrag.active = true;
  fDrag.source = source;
  fDrag.over = source;
  fDrag.message = message;
  fDrag.offset = offset;
  fDrag.replyTo = replyTo;
  fDrag.outline = outline;
  // The button may already be up when the window asks: drop where it was let go.
  if (fButtons == 0) {
    Drop(fLastScreen);
    return;
  }
  MoveOutline(fLastScreen, false);
}

void EventRouter::MoveOutline(BPoint screen, bool clear) {
  BRect rect;
  if (!clear && fDrag.outline.IsValid()) {
    rect = fDrag.outline;
    rect.OffsetTo(screen - fDrag.offset);
  }
  std::vector<int32> now;
  for (const auto& entry : fServer.Windows()) {
    ServerWindow& w = *entry.second;
    const ServerWindow::State& st = w.ServerState();
    bool over = rect.IsValid() && st.shown && !st.minimized && rect.Intersects(st.frame);
    bool had = std::find(fDrag.outlined.begin(), fDrag.outlined.end(), entry.first) !=
               fDrag.outlined.end();
    if (!over && !had) continue;
    auto* m = new BMessage(kMsgDragOutline);
    if (over) {
      m->AddRect("rect", rect);
      now.push_back(entry.first);
    }
    // Positions on the way may be skipped when the window is busy; the
    // last word, that the outline is gone, may not.
    fServer.Post(w, m, over);
  }
  fDrag.outlined.swap(now);
}

void EventRouter::Drop(BPoint screen) {
  if (!fDrag.active) return;
  int32 over = fServer.WindowAt(screen);
  auto w = fServer.Find(over);
  if (w && Blocker(*w) < 0) {
    auto* m = new BMessage(fDrag.message);
    m->MarkDropped(screen, fDrag.offset, fDrag.replyTo);
    fServer.Post(*w, m, false);
  }
  EndDrag(screen);
}

void EventRouter::DropFiles(const BackendEvent& e) {
  auto w = fServer.Find(e.window);
  // Refs are the Storage Kit's: without it a program takes no files.
  const RefsHook* hook = refs_hook();
  if (!w || hook == nullptr || Blocker(*w) >= 0) return;
  auto message = std::make_unique<BMessage>(B_SIMPLE_DATA);
  for (const std::string& path : e.files)
    hook->addPathRef(message.get(), "refs", path.c_str(), "/");
  if (!message->HasRef("refs")) return;
  const int32 scale = fServer.Scale();
  const BPoint screen = BPoint(e.x / scale, e.y / scale) + w->ServerState().frame.LeftTop();
  message->MarkDropped(screen, BPoint(0, 0), BMessenger());
  fServer.Post(*w, message.release(), false);
}

void EventRouter::CancelDrag() {
  if (fDrag.active) EndDrag(fLastScreen);
}

void EventRouter::EndDrag(BPoint screen) {
  MoveOutline(screen, true);
  fDrag.active = false;
  fDrag.message.MakeEmpty();
  fDrag.message.what = 0;
  fDrag.over = -1;
}

void EventRouter::TakeMouse(int32 id) {
  // Only while a button is held: the grab ends with the last release.
  if (fButtons != 0 && fServer.Find(id)) fMouseOwner = id;
}

void EventRouter::Grab(int32 id) {
  fGrab = id >= 0 && fServer.Find(id) ? id : -1;
  // A press that went down elsewhere ends in the grabbing window too.
  if (fGrab >= 0 && fButtons != 0) fMouseOwner = fGrab;
}

void EventRouter::WindowRemoved(int32 id) {
  if (fGrab == id) fGrab = -1;
  if (fActive == id) fActive = -1;
  if (fMouseOwner == id) fMouseOwner = -1;
  if (fDrag.active && fDrag.over == id) fDrag.over = -1;
  // The release would have been reported to the window the drag began in:
  // with that window gone it never comes, and the drag would hold the keys.
  if (fDrag.active && fDrag.source == id) CancelDrag();
  fDrag.outlined.erase(std::remove(fDrag.outlined.begin(), fDrag.outlined.end(), id),
                       fDrag.outlined.end());
}
