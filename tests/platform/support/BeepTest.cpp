/*
 * Checks that beep calls the function given to set_beep_hook and, with a null hook, returns
 * B_ERROR and prints nothing to stderr.
 */
#include "support/Beep.h"

#include "support/private/BeepHook.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The hook takes no argument, so it has to count in a global.
std::atomic<int> gRung{0};

void ring() { gRung++; }

TEST(Beep, RingsTheInstalledHook) {
  set_beep_hook(ring);
  gRung = 0;
  EXPECT_EQ(beep(), B_OK);
  EXPECT_EQ(beep(), B_OK);
  EXPECT_EQ(gRung, 2);
  set_beep_hook(nullptr);
  EXPECT_EQ(beep(), B_ERROR);  // the hook is gone
  EXPECT_EQ(gRung, 2);
}

TEST(Beep, WithoutABellItIsSilent) {
  set_beep_hook(nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(beep(), B_ERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
