// Drawing where it cannot be done: in checked builds a view that draws while
// in no window, or without its window's lock, stops the program with the
// view's name.
#include "InterfaceTestSupport.h"
#include "support/Checks.h"

#include <gtest/gtest.h>

namespace {

using namespace itest;

TEST(ViewCheck, DrawingWithoutAWindowOrItsLockStops) {
  if (!kContractChecks) GTEST_SKIP() << "checks are compiled out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EnsureHeadless();
  BView loose(Rect(0, 0, 9, 9), "loose view", B_FOLLOW_NONE, B_WILL_DRAW);
  EXPECT_DEATH(loose.FillRect(loose.Bounds()), "\"loose view\" draws while in no window");

  auto* window = new BWindow(Rect(40, 40, 80, 80), "checked window", B_TITLED_WINDOW, 0);
  auto* view = new BView(Rect(0, 0, 9, 9), "placed view", B_FOLLOW_NONE, B_WILL_DRAW);
  window->AddChild(view);
  window->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  EXPECT_DEATH(view->FillRect(view->Bounds()),
               "\"placed view\" draws into the window \"checked window\" without its lock");
  ASSERT_TRUE(window->Lock());
  view->FillRect(view->Bounds());  // with the lock: drawn
  window->Unlock();
  Close(window);
}

TEST(ViewCheck, ReleaseBuildsSkipDrawingInNoWindow) {
  if (kContractChecks) GTEST_SKIP() << "a checked build stops instead";
  BView loose(Rect(0, 0, 9, 9), "loose view", B_FOLLOW_NONE, B_WILL_DRAW);
  testing::internal::CaptureStderr();
  loose.FillRect(loose.Bounds());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"loose view\" draws while in no window"),
            std::string::npos);
}

}  // namespace
