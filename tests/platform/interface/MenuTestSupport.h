// What the menu tests share: a window that logs the messages and menu
// hooks it gets, and the screen geometry of titles and open items.
#pragma once

#include "InterfaceTestSupport.h"

#include "app/Message.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "support/Autolock.h"

#include <string>
#include <vector>

namespace mtest {

using Lines = std::vector<std::string>;

using itest::Code;

// Logs "CODE index N" for item messages (with "when" and the item as
// "source" checked), and "beginning"/"ended" for the menu hooks.
class MenuHost : public BWindow {
 public:
  MenuHost(BRect frame, itest::Log* log)
      : BWindow(frame, "host", B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS), fLog(log) {}
  void MessageReceived(BMessage* message) override {
    std::string line = Code(message->what);
    int32 index = -1;
    int64 when = 0;
    void* source = nullptr;
    if (message->FindInt32("index", &index) == B_OK) line += " index " + std::to_string(index);
    bool timed = message->FindInt64("when", &when) == B_OK && when > 0;
    if (message->FindPointer("source", &source) == B_OK) {
      auto* item = static_cast<BMenuItem*>(source);
      bool fits =
          item != nullptr && item->Menu() != nullptr && item->Menu()->IndexOf(item) == index;
      line += fits ? " from " + std::string(item->Label()) : " from ?";
    }
    if (!timed) line += " untimed";
    fLog->Add(line);
  }
  void MenusBeginning() override { fLog->Add("beginning"); }
  void MenusEnded() override { fLog->Add("ended"); }

 private:
  itest::Log* fLog;
};

// The centre of a rectangle of `view` in `window`'s coordinates.
inline BPoint CentreIn(BWindow* window, const BView* view, BRect rect) {
  BPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return view->ConvertToScreen(centre) - window->Frame().LeftTop();
}

inline BPoint TitlePoint(BWindow* window, BMenuBar* bar, int32 index) {
  return CentreIn(window, bar, bar->ItemAt(index)->Frame());
}

// An item of an open menu, in the host window's coordinates.
inline BPoint ItemPoint(BWindow* window, BMenu* menu, int32 index) {
  return CentreIn(window, menu, menu->ItemAt(index)->Frame());
}

inline constexpr char kDownKey[] = {B_DOWN_ARROW, 0};
inline constexpr char kUpKey[] = {B_UP_ARROW, 0};
inline constexpr char kLeftKey[] = {B_LEFT_ARROW, 0};
inline constexpr char kRightKey[] = {B_RIGHT_ARROW, 0};
inline constexpr char kEscapeKey[] = {B_ESCAPE, 0};

inline BMessage* Msg(uint32 what) { return new BMessage(what); }

}  // namespace mtest
