// Choosing menu items as a user does: a click on the menu's title (a bar
// title or a menu field) opens the menu in a window of its own, and a click
// on the item chooses it.
#pragma once

#include "Eventually.h"

#include "app/Application.h"
#include "app/Messenger.h"
#include "app/private/AppRegistry.h"
#include "interface/Menu.h"
#include "interface/MenuItem.h"
#include "interface/View.h"
#include "interface/Window.h"
#include "testing/DisplayDriver.h"

#include <gtest/gtest.h>

#include <set>

namespace uitest {

// The centre of a rectangle of `view`, in its window's coordinates. The
// window must be locked.
inline BPoint CentreInWindow(BView* view, BRect rect) {
  const BPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return view->Window()->ConvertFromScreen(view->ConvertToScreen(centre));
}

// Messengers to the program's windows now: a window that goes meanwhile only
// makes its messenger invalid, where a pointer would dangle.
inline std::vector<BMessenger> WindowMessengers() {
  std::vector<BMessenger> messengers;
  for (BLooper* looper : AppRegistry::Default().WindowLoopers())
    messengers.emplace_back(nullptr, looper);
  return messengers;
}

// The program's windows at one moment. (Counting, then asking by index,
// would skip a live window whenever one before it went meanwhile.) The
// pointers are the registry's own, never cast from a looper: one that is
// going meanwhile has no window left to cast to.
inline std::set<BWindow*> Windows() {
  const std::vector<BWindow*> windows = AppRegistry::Default().Windows();
  return {windows.begin(), windows.end()};
}

// Locks a window found among the application's unless it went meanwhile:
// the pointer is only looked up, never followed, until the lock is held.
inline bool LockIfLive(BWindow* window, bigtime_t timeout = 100000) {
  return BMessenger(nullptr, window).LockTargetWithTimeout(timeout) == B_OK;
}

// The window `menu` shows in, once `host`, which opens it, has handled the
// click: the host's thread put the menu there before it went idle, and
// changes it only on further input. Null when the menu did not open.
// (Any window that showed up meanwhile could be another: a panel or an
// alert opened by an earlier choice.)
inline BWindow* OpenMenuWindow(BWindow* host, BMenu* menu) {
  if (!DisplayDriver::WaitForIdle(host)) return nullptr;
  BWindow* shown = menu->Window();
  return shown != host ? shown : nullptr;
}

// Clicks `where` in `window`, which opens `menu`, then clicks the item
// labelled `label` in the menu's window once it shows. The menu's items
// must not change meanwhile.
inline void ChooseItem(BWindow* window, BPoint where, BMenu* menu, const char* label) {
  DisplayDriver::Click(window, where);
  BWindow* menuWindow = OpenMenuWindow(window, menu);
  ASSERT_NE(menuWindow, nullptr) << "the menu did not open";
  ASSERT_TRUE(DisplayDriver::WaitForIdle(menuWindow));
  ASSERT_TRUE(menuWindow->Lock());
  BMenuItem* item = menu->FindItem(label);
  const bool shown = item != nullptr && menu->Window() == menuWindow;
  const BPoint at = shown ? CentreInWindow(menu, item->Frame()) : BPoint();
  menuWindow->Unlock();
  ASSERT_TRUE(shown) << "no item " << label << " in the open menu";
  // By messenger, not by pointer: a window the item opens may take the
  // closed menu's address.
  const BMessenger menuMessenger(menuWindow);
  DisplayDriver::Click(menuWindow, at);
  ASSERT_TRUE(eventually([&] { return !menuMessenger.IsValid(); })) << "the menu stayed open";
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
}

}  // namespace uitest
