// A rule list handed to the program is queued in its new window before the
// window runs: whoever waits for that window to be idle finds the rules,
// however late the application's thread goes on after showing it.
#include "RuleListStories.h"

#include <mutex>

namespace {

using rltest::kHeader;
using rltest::Rules;

std::mutex gSeenLock;
std::vector<Rules> gSeen;  // each list window's rows when it first fell idle

// On the thread that showed the window, before that thread goes on: waits
// until the new list window has handled all it was sent, and notes its rows.
void NoteFirstIdle(BWindow* window) {
  const BMessenger messenger(nullptr, window);
  if (!messenger.LockTarget()) return;
  const bool isList = dynamic_cast<RuleListWindow*>(window) != nullptr;
  window->Unlock();
  if (!isList) return;
  const bool idle = DisplayDriver::WaitForIdle(window);
  Rules rows;
  if (idle && messenger.LockTarget()) {
    RuleListView* list = static_cast<RuleListWindow*>(window)->ListView();
    for (int32 i = 0; i < list->CountItems(); i++)
      rows.emplace_back(list->RuleName(i), list->RuleData(i));
    window->Unlock();
  }
  std::lock_guard<std::mutex> lock(gSeenLock);
  gSeen.push_back(rows);
}

class ListWindowStart : public rltest::RuleListStoryTest {
 protected:
  void SetUp() override {
    rltest::RuleListStoryTest::SetUp();
    {
      std::lock_guard<std::mutex> lock(gSeenLock);
      gSeen.clear();
    }
    DisplayDriver::SetWindowStartedHook(&NoteFirstIdle);
  }
  void TearDown() override {
    DisplayDriver::SetWindowStartedHook(nullptr);
    rltest::RuleListStoryTest::TearDown();
  }
};

TEST_F(ListWindowStart, ANewListWindowIsNeverIdleWithoutItsRules) {
  const Rules rules{{"one", 0x20}, {"two", 0x10000}};
  RuleListWindow* w = Open({Place("list.rules", kHeader + "one\ta3\ntwo\t A0\n")});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Contents(w), rules);
  AppSync();  // the application's thread is past the hook
  std::lock_guard<std::mutex> lock(gSeenLock);
  EXPECT_EQ(gSeen, std::vector<Rules>{rules});
}

}  // namespace
