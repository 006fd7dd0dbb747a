/*
 * Tests the semaphore calls: counting, timeouts, the order of waiters, deletion and bad ids. Tests
 * with blocked threads first poll the count through waiters_queued() until the threads are really
 * queued, and only then release or delete, so the outcome does not hang on scheduling. They rely
 * on the count going below zero while units are being waited for. TestSignal reports from the
 * threads where a test must see that one has not been woken yet.
 */
#include "kernel/OS.h"

#include "platform/kernel/TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

int32 count_of(sem_id sem) {
  // Starts at a value no test expects, so a call that leaves it unwritten cannot pass for a real
  // count.
  int32 count = INT32_MIN;
  EXPECT_EQ(get_sem_count(sem, &count), B_OK);
  return count;
}

// Waits until `waiters` threads are queued on a semaphore of count 0.
bool waiters_queued(sem_id sem, int32 waiters) {
  // The count falls below zero by the units wanted, not by the threads: a single thread asking for
  // 3 reads as -3. Callers therefore pass the sum of all queued requests.
  return eventually([&] {
    int32 count = 0;
    return get_sem_count(sem, &count) == B_OK && count == -waiters;
  });
}

TEST(Semaphore, CreateChecksTheCount) {
  EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);
  EXPECT_EQ(create_sem(INT32_MIN, "negative"), B_BAD_VALUE);
  for (int32 count : {0, 1, 5, INT32_MAX}) {
    sem_id sem = create_sem(count, "counted");
    ASSERT_GT(sem, 0);
    EXPECT_EQ(count_of(sem), count);
    EXPECT_EQ(delete_sem(sem), B_OK);
  }
  // A name is optional.
  sem_id unnamed = create_sem(0, nullptr);
  EXPECT_GT(unnamed, 0);
  EXPECT_EQ(delete_sem(unnamed), B_OK);
}

TEST(Semaphore, IdsAreNeverReused) {
  sem_id previous = 0;
  for (int i = 0; i < 100; i++) {
    sem_id sem = create_sem(0, "id");
    // Ids must keep growing although each semaphore is deleted before the next is made, so a stale
    // id cannot hit a newer semaphore.
    ASSERT_GT(sem, previous);
    previous = sem;
    ASSERT_EQ(delete_sem(sem), B_OK);
  }
}

TEST(Semaphore, AcquireAndReleaseCount) {
  sem_id sem = create_sem(3, "count");
  EXPECT_EQ(acquire_sem(sem), B_OK);
  EXPECT_EQ(count_of(sem), 2);
  // Flags of 0 mean a wait without a timeout. It returns at once here because the 2 units left are
  // enough.
  EXPECT_EQ(acquire_sem_etc(sem, 2, 0, 0), B_OK);
  EXPECT_EQ(count_of(sem), 0);
  EXPECT_EQ(release_sem_etc(sem, 4, 0), B_OK);
  EXPECT_EQ(count_of(sem), 4);
  EXPECT_EQ(release_sem(sem), B_OK);
  EXPECT_EQ(count_of(sem), 5);
  // A request larger than the count takes nothing.
  EXPECT_EQ(acquire_sem_etc(sem, 6, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
  EXPECT_EQ(count_of(sem), 5);
  // Amounts below one are refused on both sides, and the count must still be 5 afterwards.
  for (int32 bad : {0, -1, INT32_MIN}) {
    EXPECT_EQ(acquire_sem_etc(sem, bad, 0, 0), B_BAD_VALUE);
    EXPECT_EQ(release_sem_etc(sem, bad, 0), B_BAD_VALUE);
  }
  EXPECT_EQ(release_sem_etc(sem, INT32_MAX, 0), B_BAD_VALUE);  // would overflow
  EXPECT_EQ(count_of(sem), 5);
  EXPECT_EQ(get_sem_count(sem, nullptr), B_BAD_VALUE);
  EXPECT_EQ(delete_sem(sem), B_OK);
}

TEST(Semaphore, Timeouts) {
  // The timeout is a function so that an absolute deadline is computed at the call. Computed with
  // the table, system_time() + 3000 would have passed before its row was reached. A relative
  // timeout of zero or less gives B_WOULD_BLOCK, while an absolute one in the past gives
  // B_TIMED_OUT.
  const struct {
    const char* name;
    uint32 flags;
    std::function<bigtime_t()> timeout;
    status_t expected;
    bigtime_t minimumWait;
  } cases[] = {
      {"relative zero", B_RELATIVE_TIMEOUT, [] { return bigtime_t(0); }, B_WOULD_BLOCK, 0},
      {"relative negative", B_RELATIVE_TIMEOUT, [] { return bigtime_t(-100); }, B_WOULD_BLOCK, 0},
      {"relative short", B_RELATIVE_TIMEOUT, [] { return bigtime_t(3000); }, B_TIMED_OUT, 3000},
      {"absolute past", B_ABSOLUTE_TIMEOUT, [] { return system_time() - 1000; }, B_TIMED_OUT, 0},
      {"absolute zero", B_ABSOLUTE_TIMEOUT, [] { return bigtime_t(0); }, B_TIMED_OUT, 0},
      {"absolute soon", B_ABSOLUTE_TIMEOUT, [] { return system_time() + 3000; }, B_TIMED_OUT, 2500},
  };
  // With a unit available every row must succeed, even those whose timeout has already run out.
  for (bool available : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (available ? ", available" : ", unavailable"));
      sem_id sem = create_sem(available ? 1 : 0, "timeout");
      bigtime_t start = system_time();
      status_t result = acquire_sem_etc(sem, 1, c.flags, c.timeout());
      bigtime_t waited = system_time() - start;
      if (available) {
        EXPECT_EQ(result, B_OK);
        EXPECT_EQ(count_of(sem), 0);
      } else {
        EXPECT_EQ(result, c.expected);
        EXPECT_GE(waited, c.minimumWait);
        EXPECT_EQ(count_of(sem), 0);  // the timed-out waiter left the queue
      }
      EXPECT_EQ(delete_sem(sem), B_OK);
    }
  }
}

TEST(Semaphore, ReleaseWakesAWaiter) {
  sem_id sem = create_sem(0, "wake");
  // Needs no atomic: it is read only after join, which orders the thread's write before the read.
  status_t result = B_ERROR;
  // The 20 second limit turns a lost wake-up into a failed check instead of a hang.
  std::thread waiter([&] { result = acquire_sem_etc(sem, 3, B_RELATIVE_TIMEOUT, 20000000); });
  ASSERT_TRUE(waiters_queued(sem, 3));
  // The waiter wants 3, so the count is -3. Releasing 2 makes it -1 and wakes nobody, and the last
  // unit brings it to 0 and completes the request.
  EXPECT_EQ(release_sem_etc(sem, 2, 0), B_OK);
  EXPECT_EQ(count_of(sem), -1);
  EXPECT_EQ(release_sem(sem), B_OK);
  waiter.join();
  EXPECT_EQ(result, B_OK);
  EXPECT_EQ(count_of(sem), 0);
  EXPECT_EQ(delete_sem(sem), B_OK);
}

TEST(Semaphore, WaitersAreServedInOrder) {
  sem_id sem = create_sem(0, "fifo");
  TestSignal bigDone, smallDone;
  std::thread big([&] {
    EXPECT_EQ(acquire_sem_etc(sem, 3, 0, 0), B_OK);
    bigDone.Raise();
  });
  // The first request must be queued before the second thread starts, or their order would be left
  // to chance. With both queued the count is -(3 + 1) = -4.
  ASSERT_TRUE(waiters_queued(sem, 3));
  std::thread small([&] {
    EXPECT_EQ(acquire_sem_etc(sem, 1, 0, 0), B_OK);
    smallDone.Raise();
  });
  ASSERT_TRUE(waiters_queued(sem, 4));
  // One unit would satisfy the later, smaller request, but the first comes first.
  ASSERT_EQ(release_sem(sem), B_OK);
  EXPECT_FALSE(smallDone.WaitFor(50ms));
  // Together with the unit released before, this makes the 3 that the first waiter wants, and
  // leaves nothing for the second.
  ASSERT_EQ(release_sem_etc(sem, 2, 0), B_OK);
  EXPECT_TRUE(bigDone.WaitFor());
  EXPECT_FALSE(smallDone.WaitFor(20ms));
  ASSERT_EQ(release_sem(sem), B_OK);
  EXPECT_TRUE(smallDone.WaitFor());
  big.join();
  small.join();
  EXPECT_EQ(delete_sem(sem), B_OK);
}

TEST(Semaphore, DeleteWakesEveryWaiter) {
  sem_id sem = create_sem(0, "doomed");
  constexpr int kWaiters = 5;
  // Each thread writes its own element, so no lock is needed. B_OK as the start value differs from
  // the expected B_BAD_SEM_ID.
  std::vector<status_t> results(kWaiters, B_OK);
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; i++) {
    waiters.emplace_back([&, i] {
      // Some wait forever, some with a (long) timeout: all must wake.
      results[i] =
          i % 2 == 0 ? acquire_sem(sem) : acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 60000000);
    });
  }
  // A thread arriving after the deletion would get B_BAD_SEM_ID as well, without ever having been
  // woken, so all five must be queued first.
  ASSERT_TRUE(waiters_queued(sem, kWaiters));
  EXPECT_EQ(delete_sem(sem), B_OK);
  for (auto& w : waiters)
    w.join();
  for (status_t r : results)
    EXPECT_EQ(r, B_BAD_SEM_ID);
}

TEST(Semaphore, CallsOnDeletedOrUnknownIdsFail) {
  // Deleted with 2 units left, so the failures below come from the id and not from a lack of
  // units.
  sem_id deleted = create_sem(2, "deleted");
  ASSERT_EQ(delete_sem(deleted), B_OK);
  for (sem_id id : {deleted, sem_id(-1), sem_id(0), sem_id(INT32_MAX), sem_id(INT32_MIN)}) {
    SCOPED_TRACE(id);
    int32 count = 0;
    EXPECT_EQ(acquire_sem(id), B_BAD_SEM_ID);
    EXPECT_EQ(acquire_sem_etc(id, 1, B_RELATIVE_TIMEOUT, 0), B_BAD_SEM_ID);
    EXPECT_EQ(release_sem(id), B_BAD_SEM_ID);
    EXPECT_EQ(release_sem_etc(id, 1, 0), B_BAD_SEM_ID);
    EXPECT_EQ(get_sem_count(id, &count), B_BAD_SEM_ID);
    EXPECT_EQ(delete_sem(id), B_BAD_SEM_ID);
  }
}

TEST(Semaphore, ProducersAndConsumersBalance) {
  sem_id sem = create_sem(0, "traffic");
  constexpr int kPairs = 4;
  constexpr int kItems = 2000;
  std::atomic<int> taken{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < kPairs; p++) {
    threads.emplace_back([&] {
      for (int i = 0; i < kItems; i++)
        release_sem(sem);
    });
    threads.emplace_back([&] {
      for (int i = 0; i < kItems; i++) {
        // A timed-out acquire is not counted, so a lost unit shows as a total below 4 * 2000 =
        // 8000.
        if (acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 20000000) == B_OK) taken++;
      }
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(taken, kPairs * kItems);
  // Releases and acquires match in number, so a count other than 0 would mean a unit lost or made
  // up.
  EXPECT_EQ(count_of(sem), 0);
  EXPECT_EQ(delete_sem(sem), B_OK);
}

}  // namespace
