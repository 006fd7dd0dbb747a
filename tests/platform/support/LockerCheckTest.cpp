// BLocker::AssertLocked: in checked builds it stops a thread that does not
// hold the lock, naming the lock; in release builds it costs nothing.
#include "support/Locker.h"

#include "support/Checks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(LockerCheck, ChecksAreOnExactlyInCheckedBuildTypes) {
  const std::string type = COMBRIX_TEST_BUILD_TYPE;
  if (type == "Debug") {
    EXPECT_TRUE(kContractChecks);
  } else if (type == "Release") {
    EXPECT_FALSE(kContractChecks);
  }
}

TEST(LockerCheck, TheHolderPasses) {
  BLocker lock("held here");
  ASSERT_TRUE(lock.Lock());
  lock.AssertLocked();
  lock.Unlock();
}

TEST(LockerCheck, AThreadWithoutTheLockIsStopped) {
  if (!kContractChecks) GTEST_SKIP() << "checks are compiled out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BLocker lock("guarded counter");
  EXPECT_DEATH(lock.AssertLocked(), "lock \"guarded counter\" is not held .*nobody holds it");
  ASSERT_TRUE(lock.Lock());
  EXPECT_DEATH(std::thread([&] { lock.AssertLocked(); }).join(),
               "lock \"guarded counter\" is not held .* holds it");
  lock.Unlock();
}

TEST(LockerCheck, ReleaseBuildsDoNotCheck) {
  if (kContractChecks) GTEST_SKIP() << "a checked build";
  BLocker lock("never taken");
  lock.AssertLocked();  // returns: nothing is checked
  EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
