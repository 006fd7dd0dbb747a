/*
 * Checks a recursive lock from its holder's side and from other threads. Cases that need a second
 * thread's view run a short body there, join it and compare what it returned, while contention
 * cases keep several threads alive at once. CountLockRequests counts the holder as well as the
 * waiters, so tests poll it to learn that a thread is truly queued before they unlock or close.
 * Without that wait, the release could come first and the waiting path would go untested.
 */
#include "support/Locker.h"

#include "kernel/OS.h"
#include "platform/kernel/TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs `body` on another thread and returns its result.
template <typename F>
auto on_other_thread(F body) {
  // The result is value-initialised before the thread fills it, so `body` must return a
  // default-constructible value and cannot return void. The join makes the write visible here.
  decltype(body()) result{};
  std::thread t([&] { result = body(); });
  t.join();
  return result;
}

TEST(Locker, NamesAndInitialState) {
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {{"life daemon", "life daemon"}, {"", ""}, {nullptr, ""}};
  for (const auto& c : cases) {
    BLocker locker(c.given);
    EXPECT_STREQ(locker.Name(), c.stored);
    EXPECT_EQ(locker.InitCheck(), B_OK);
    EXPECT_FALSE(locker.IsLocked());
    EXPECT_FALSE(locker.IsClosed());
    EXPECT_EQ(locker.CountLocks(), 0);
    EXPECT_EQ(locker.CountLockRequests(), 0);
    EXPECT_EQ(locker.LockingThread(), B_ERROR);
  }
  BLocker unnamed;
  EXPECT_NE(unnamed.Name(), nullptr);
}

TEST(Locker, IsRecursiveForItsHolder) {
  BLocker locker("recursive");
  for (int32 depth = 1; depth <= 3; depth++) {
    ASSERT_TRUE(locker.Lock());
    EXPECT_EQ(locker.CountLocks(), depth);
  }
  EXPECT_TRUE(locker.IsLocked());
  EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
  EXPECT_EQ(locker.LockWithTimeout(0), B_OK);  // the holder never waits
  EXPECT_EQ(locker.CountLocks(), 4);
  // Four successful locks need four unlocks: IsLocked stays true at depths 3, 2 and 1 and turns
  // false at 0.
  for (int32 depth = 3; depth >= 0; depth--) {
    locker.Unlock();
    EXPECT_EQ(locker.CountLocks(), depth);
    EXPECT_EQ(locker.IsLocked(), depth > 0);
  }
  EXPECT_EQ(locker.LockingThread(), B_ERROR);
  locker.Unlock();  // one too many: ignored
  EXPECT_EQ(locker.CountLocks(), 0);
  EXPECT_TRUE(locker.Lock());
  // A count of 1 shows that the surplus Unlock did not push the count down to -1.
  EXPECT_EQ(locker.CountLocks(), 1);
  locker.Unlock();
}

TEST(Locker, OtherThreadsSeeItHeldButNotTheirs) {
  BLocker locker("held");
  ASSERT_TRUE(locker.Lock());
  const thread_id me = find_thread(nullptr);
  EXPECT_FALSE(on_other_thread([&] { return locker.IsLocked(); }));
  EXPECT_EQ(on_other_thread([&] { return locker.LockingThread(); }), me);
  EXPECT_EQ(on_other_thread([&] { return locker.LockWithTimeout(0); }), B_WOULD_BLOCK);
  EXPECT_EQ(on_other_thread([&] { return locker.LockWithTimeout(-1); }), B_WOULD_BLOCK);
  // Written on the other thread and read after its join, so it needs no atomic. Only a lower bound
  // is checked, since scheduling can stretch the wait.
  bigtime_t waited = 0;
  EXPECT_EQ(on_other_thread([&] {
              bigtime_t start = system_time();
              status_t result = locker.LockWithTimeout(2000);
              waited = system_time() - start;
              return result;
            }),
            B_TIMED_OUT);
  EXPECT_GE(waited, 2000);
  // Unlock by a thread that does not hold it changes nothing.
  on_other_thread([&] {
    locker.Unlock();
    return 0;
  });
  EXPECT_TRUE(locker.IsLocked());
  EXPECT_EQ(locker.CountLocks(), 1);
  locker.Unlock();
  EXPECT_TRUE(on_other_thread([&] {
    bool taken = locker.Lock();
    bool mine = locker.IsLocked();
    locker.Unlock();
    return taken && mine;
  }));
}

TEST(Locker, UnlockHandsTheLockToAWaiter) {
  BLocker locker("handoff");
  ASSERT_TRUE(locker.Lock());
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    got = locker.LockWithTimeout(20000000) == B_OK && locker.IsLocked();
    locker.Unlock();
  });
  // One request is the holder's and one the waiter's, so 2 means the waiter has queued.
  ASSERT_TRUE(eventually([&] { return locker.CountLockRequests() == 2; }));
  locker.Unlock();
  waiter.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(locker.CountLockRequests(), 0);
}

TEST(Locker, CloseFailsEveryWaitingAndLaterLock) {
  BLocker locker("closing");
  ASSERT_TRUE(locker.Lock());
  constexpr int kWaiters = 3;
  // Ints, not bools: std::vector<bool> packs neighbours into shared words, and threads writing
  // different elements would race. The -1 marks a slot no thread has filled.
  std::vector<int> results(kWaiters, -1);
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; i++) {
    // `i` is captured by value because the loop changes it while the threads run.
    waiters.emplace_back([&, i] {
      // Plain Lock, and lock with a long timeout: both must give up.
      results[i] = i == 0 ? locker.Lock() : locker.LockWithTimeout(60000000) == B_OK;
    });
  }
  ASSERT_TRUE(eventually([&] { return locker.CountLockRequests() == kWaiters + 1; }));
  locker.Close();
  for (auto& w : waiters)
    w.join();
  for (int r : results)
    EXPECT_EQ(r, 0);

  EXPECT_TRUE(locker.IsClosed());
  EXPECT_EQ(locker.InitCheck(), B_BAD_SEM_ID);
  EXPECT_FALSE(locker.Lock());  // even for the holder
  EXPECT_EQ(locker.LockWithTimeout(1000), B_BAD_SEM_ID);
  EXPECT_EQ(on_other_thread([&] { return locker.LockWithTimeout(0); }), B_BAD_SEM_ID);
  EXPECT_TRUE(locker.IsLocked());  // the holder still holds it and may let go
  locker.Unlock();
  EXPECT_FALSE(locker.IsLocked());
  EXPECT_EQ(locker.CountLocks(), 0);
  EXPECT_FALSE(locker.Lock());
}

TEST(Locker, ExcludesOtherThreads) {
  BLocker locker("counter");
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  long counter = 0;  // plain on purpose: only the lock guards it
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; i++) {
        // Locked twice so that the first Unlock must keep the others out. With 4 threads and 5000
        // rounds, a lost update leaves the counter below 20000.
        ASSERT_TRUE(locker.Lock());
        ASSERT_TRUE(locker.Lock());
        long seen = counter;
        counter = seen + 1;
        locker.Unlock();
        EXPECT_TRUE(locker.IsLocked());
        locker.Unlock();
      }
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(counter, long(kThreads) * kRounds);
}

}  // namespace
