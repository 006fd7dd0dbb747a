/*
 * Checks on a single thread, by the locker's nesting count, that BAutolock takes one hold when
 * made and gives back just that one, at Unlock or at the end of its scope.
 */
#include "support/Autolock.h"

#include <gtest/gtest.h>

namespace {

TEST(Autolock, LocksForItsScope) {
  BLocker locker("scoped");
  {
    BAutolock lock(locker);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(locker.IsLocked());
    {
      BAutolock again(&locker);
      EXPECT_TRUE(again.IsLocked());
      EXPECT_EQ(locker.CountLocks(), 2);
    }
    EXPECT_EQ(locker.CountLocks(), 1);
  }
  EXPECT_FALSE(locker.IsLocked());
  EXPECT_EQ(locker.CountLocks(), 0);
}

TEST(Autolock, EarlyUnlockReleasesOnce) {
  BLocker locker("early");
  ASSERT_TRUE(locker.Lock());  // an outer hold that must survive
  {
    BAutolock lock(locker);
    EXPECT_EQ(locker.CountLocks(), 2);
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(locker.CountLocks(), 1);
    // Nothing is left to give back here; if this reached the locker, the count would fall from 1
    // to 0 and the outer hold would be lost.
    lock.Unlock();
    EXPECT_EQ(locker.CountLocks(), 1);
  }
  EXPECT_EQ(locker.CountLocks(), 1);
  locker.Unlock();
}

TEST(Autolock, NullOrClosedLockerIsNotLocked) {
  {
    // The cast gives the null a type, which selects the pointer constructor.
    BAutolock lock(static_cast<BLocker*>(nullptr));
    EXPECT_FALSE(lock.IsLocked());
  }
  BLocker locker("closed");
  locker.Close();
  {
    BAutolock lock(locker);
    EXPECT_FALSE(lock.IsLocked());
  }
  EXPECT_EQ(locker.CountLocks(), 0);
}

}  // namespace
