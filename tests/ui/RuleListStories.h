// The whole program on the screenless display with rule-list windows:
// opening documents as the desktop hands them over, finding the windows
// and alerts they open, answering alerts as a user does, and reading the
// rows and files back.
#pragma once

#include "MenuDriving.h"
#include "ProgramTestSupport.h"

#include "interface/Alert.h"
#include "interface/Button.h"
#include "interface/MenuBar.h"
#include "rulelist/RuleListView.h"
#include "rulelist/RuleListWindow.h"
#include "storage/EntryRef.h"
#include "support/Autolock.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rltest {

using Rules = std::vector<std::pair<std::string, uint32>>;

inline const std::string kHeader = "%Combrix vers.1.0\n";

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A name with every separator and more than 63 bytes, ending in a
// two-byte character across the cut, and what it becomes once cleaned.
struct UncleanName {
  std::string dirty = "tab\there\nand\rcr!";  // 16 bytes
  std::string clean = "tab here and cr!";
  UncleanName() {
    for (int i = 0; i < 30; i++)
      dirty += "\xc3\xa9";        // é
    for (int i = 0; i < 23; i++)  // 62 bytes: the next é would end past 63
      clean += "\xc3\xa9";
  }
};

inline std::vector<RuleListWindow*> ListWindows() {
  BAutolock lock(RuleListWindow::window_list_lock);
  std::vector<RuleListWindow*> windows;
  for (int32 i = 0; i < RuleListWindow::window_list.CountItems(); i++)
    windows.push_back(static_cast<RuleListWindow*>(RuleListWindow::window_list.ItemAt(i)));
  return windows;
}

inline bool Listed(RuleListWindow* window) {
  for (RuleListWindow* w : ListWindows())
    if (w == window) return true;
  return false;
}

class RuleListStoryTest : public uitest::ProgramTest {
 protected:
  std::string PathOf(const std::string& name) const { return workDirectory + "/" + name; }

  void TearDown() override {
    // Clean lists close without a question.
    for (RuleListWindow* w : ListWindows()) {
      if (w->Lock()) {
        w->ListView()->SetDirty(false);
        w->Unlock();
      }
    }
    for (const std::string& path : fCreated)
      std::remove(path.c_str());
    // Whatever else a story left in its folder goes with it.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(workDirectory, ignored)) {
      if (entry.path().filename() != "rule_control.tga")
        std::filesystem::remove_all(entry.path(), ignored);
    }
    uitest::ProgramTest::TearDown();
  }

  // A file of the test's, removed at the end.
  std::string Place(const std::string& name, const std::string& bytes) {
    const std::string path = PathOf(name);
    WriteFile(path, bytes);
    fCreated.push_back(path);
    return path;
  }

  // Hands the program a B_REFS_RECEIVED as the desktop does and returns
  // the window it opened, idle.
  RuleListWindow* Open(const std::vector<std::string>& paths) {
    const std::vector<RuleListWindow*> before = ListWindows();
    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& path : paths) {
      entry_ref ref;
      EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
      refs.AddRef("refs", &ref);
    }
    EXPECT_EQ(be_app_messenger.SendMessage(&refs), B_OK);
    return NewListWindow(before);
  }

  // The rule-list window that showed up since `before`, idle; null when
  // none did.
  RuleListWindow* NewListWindow(const std::vector<RuleListWindow*>& before) {
    RuleListWindow* opened = nullptr;
    EXPECT_TRUE(eventually([&] {
      for (RuleListWindow* w : ListWindows()) {
        bool known = false;
        for (RuleListWindow* b : before)
          known = known || b == w;
        if (!known) opened = w;
      }
      return opened != nullptr;
    }));
    if (opened != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(opened));
    }
    return opened;
  }
  RuleListWindow* OpenNew() { return Open({}); }

  // Two new lists: the first holding `name` (rule 5), the second "x" (rule 7).
  void TwoLists(const std::string& name, RuleListWindow** from, RuleListWindow** to) {
    *from = OpenNew();
    *to = OpenNew();
    ASSERT_NE(*to, nullptr);
    Fill(*from, {{name, 5}});
    Fill(*to, {{"x", 7}});
  }

  Rules Contents(RuleListWindow* window) {
    Rules rules;
    BAutolock lock(window);
    RuleListView* list = window->ListView();
    for (int32 i = 0; i < list->CountItems(); i++)
      rules.emplace_back(list->RuleName(i), list->RuleData(i));
    return rules;
  }
  bool Dirty(RuleListWindow* window) {
    BAutolock lock(window);
    return window->ListView()->IsDirty();
  }
  // A window that went meanwhile cannot be locked and has no title; one
  // whose thread waits in an alert is not waited for.
  std::string Title(BWindow* window) {
    if (!uitest::LockIfLive(window)) return "";
    std::string title = window->Title();
    window->Unlock();
    return title;
  }
  void Fill(RuleListWindow* window, const Rules& rules, bool dirty = false) {
    BAutolock lock(window);
    for (const auto& [name, rule] : rules)
      window->ListView()->AddRule(name.c_str(), rule, -1);
    window->ListView()->SetDirty(dirty);
  }

  // Brings the window to the front as a first click would, so that the
  // next click reaches its views.
  void Front(BWindow* window) {
    DisplayDriver::Activate(window);
    EXPECT_TRUE(eventually([&] {
      BAutolock lock(window);
      return window->IsActive();
    }));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
  }
  void ClickRow(RuleListWindow* window, int32 index) {
    Front(window);
    DisplayDriver::Click(window, Row(window, index));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
  }
  // Returns once the application has handled everything sent to it so far.
  void AppSync() {
    BMessage reply;
    EXPECT_EQ(be_app_messenger.SendMessage('sYnc', &reply), B_OK);
  }

  // The centre of a row, in its window's coordinates.
  BPoint Row(RuleListWindow* window, int32 index) {
    BAutolock lock(window);
    RuleListView* list = window->ListView();
    return uitest::CentreInWindow(list, list->ItemFrame(index));
  }
  int32 Selected(RuleListWindow* window) {
    BAutolock lock(window);
    return window->ListView()->CurrentSelection();
  }

  // Chooses a menu item with the mouse. With `opens` the item opens a window
  // (an alert on the window's thread, or a dialog that may take the closed
  // menu's address), so neither the menu's end nor the window is waited for.
  void Choose(BWindow* window, const char* menu, const char* label, bool opens = false) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(window->Lock());
    BMenuBar* bar = window->KeyMenuBar();
    BMenuItem* title = bar != nullptr ? bar->FindItem(menu) : nullptr;
    if (title == nullptr) {
      window->Unlock();
      FAIL() << "no menu " << menu;
    }
    BMenu* submenu = title->Submenu();
    const BPoint where = uitest::CentreInWindow(bar, title->Frame());
    window->Unlock();
    Front(window);
    if (!opens) {
      uitest::ChooseItem(window, where, submenu, label);
      return;
    }
    const std::set<BWindow*> before = uitest::Windows();
    DisplayDriver::Click(window, where);
    BWindow* menuWindow = nullptr;
    ASSERT_TRUE(eventually([&] {
      for (BWindow* w : uitest::Windows())
        if (before.count(w) == 0) menuWindow = w;
      return menuWindow != nullptr;
    }));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(menuWindow));
    BPoint at;
    {
      BAutolock lock(menuWindow);
      BMenuItem* item = submenu->FindItem(label);
      ASSERT_NE(item, nullptr);
      at = uitest::CentreInWindow(submenu, item->Frame());
    }
    DisplayDriver::Click(menuWindow, at);
  }

  // The window of that title that showed up, idle; null when none did.
  template <typename W = BWindow>
  W* WaitForWindow(const char* title) {
    W* found = nullptr;
    eventually([&] {
      for (BWindow* w : uitest::Windows()) {
        // Only a live, shown window is looked at, and none that is busy.
        if (!uitest::LockIfLive(w)) continue;
        W* typed = dynamic_cast<W*>(w);
        if (typed != nullptr && !w->IsHidden() && std::strcmp(w->Title(), title) == 0)
          found = typed;
        w->Unlock();
      }
      return found != nullptr;
    });
    if (found != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(found));
    }
    return found;
  }
  int CountWindows(const char* title) {
    int n = 0;
    for (const BMessenger& m : uitest::WindowMessengers()) {
      if (m.LockTargetWithTimeout(100000) != B_OK) continue;
      BLooper* looper = nullptr;
      m.Target(&looper);
      auto* window = dynamic_cast<BWindow*>(looper);
      n += window != nullptr && std::strcmp(window->Title(), title) == 0 ? 1 : 0;
      looper->Unlock();
    }
    return n;
  }

  // Clicks the alert's button of that label; returns the alert's text.
  std::string Answer(const char* title, const char* label) {
    BAlert* alert = WaitForWindow<BAlert>(title);
    EXPECT_NE(alert, nullptr) << "no alert " << title;
    if (alert == nullptr) return "";
    BPoint where;
    std::string text;
    {
      BAutolock lock(alert);
      text = alert->Text();
      BButton* button = nullptr;
      for (int32 i = 0; i < alert->CountButtons(); i++)
        if (std::strcmp(alert->ButtonAt(i)->Label(), label) == 0) button = alert->ButtonAt(i);
      EXPECT_NE(button, nullptr) << label;
      if (button == nullptr) return text;
      where = uitest::CentreInWindow(button, button->Bounds());
    }
    const BMessenger gone(alert);
    Front(alert);
    DisplayDriver::Click(alert, where);
    EXPECT_TRUE(eventually([&] { return !gone.IsValid(); })) << "the alert stayed";
    return text;
  }

  std::vector<std::string> fCreated;
};

}  // namespace rltest
