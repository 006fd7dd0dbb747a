// A window's tooltips. Every message the window dispatches passes here
// first: a mouse move over a view that has a tip there (BView::GetToolTipAt)
// starts a rest; once the pointer has rested there kDelay, the tip shows in
// a borderless window of its own below the pointer. Moving to where the tip
// differs or out of the view, a press, the wheel or a key hides it; after a
// press or a key it shows again only once the pointer moves. The host's
// thread does all of it under the host's lock, and changes the tip's window
// only under that window's lock (host lock first).
#pragma once

#include "app/Messenger.h"
#include "interface/Rect.h"
#include "support/String.h"

#include <memory>

class BMessage;
class BMessageRunner;
class BView;
class BWindow;

class ToolTipTracker {
 public:
  static constexpr bigtime_t kDelay = 700000;

  explicit ToolTipTracker(BWindow* host);
  ~ToolTipTracker();  // the tip goes with it

  // `menusOpen`: the host's menus are open and have its input.
  void Handle(BMessage* message, bool menusOpen);
  // Hides the tip and forgets the rest until the pointer moves.
  void Hide();
  void ViewDetached(BView* view);

  // The tip's window while one shows, and its text.
  BWindow* Shown() const;
  const BString& Text() const { return fText; }

 private:
  void Moved(BPoint where);
  void Due();
  // The view under `where` (window coordinates), or an ancestor, with a tip
  // there; false when none has.
  bool TipAt(BPoint where, BView** view, BString* text) const;
  void Remind(bigtime_t wait);
  void Show(BPoint where);
  void Close();

  BWindow* fHost;
  BView* fView = nullptr;  // the view whose tip the pointer rests on, or shows
  BString fText;
  bigtime_t fRestSince = 0;
  std::unique_ptr<BMessageRunner> fReminder;
  BWindow* fTip = nullptr;
  BMessenger fTipMessenger;  // tells whether the tip's window still exists
};
