// A thread that wait_for_thread waits for has ended entirely when the wait
// returns, its thread-local objects destroyed: a program that has waited for
// its threads has none of them left running.
#include "Eventually.h"

#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<bool> gTailDone{false};

// Destroyed as its thread leaves, after the thread's function returned; it
// takes its time, as the end of a thread can on a busy machine.
struct SlowTail {
  ~SlowTail() {
    snooze(50000);
    gTailDone = true;
  }
};

thread_local SlowTail tTail;

// Ends once `waiter` waits for it.
status_t EndWhileWaitedFor(void* data) {
  (void)&tTail;  // made on this thread, destroyed as it leaves
  const thread_id waiter = *static_cast<thread_id*>(data);
  const bool waited = eventually([&] {
    thread_info info;
    return get_thread_info(waiter, &info) == B_OK && info.state == B_THREAD_WAITING;
  });
  return waited ? 7 : 1;
}

TEST(ThreadEnd, AWaitReturnsOnceTheThreadHasGoneEntirely) {
  gTailDone = false;
  thread_id self = find_thread(nullptr);
  const thread_id thread = spawn_thread(EndWhileWaitedFor, "slow tail", B_NORMAL_PRIORITY, &self);
  ASSERT_GE(thread, 0);
  ASSERT_EQ(resume_thread(thread), B_OK);
  status_t exitValue = B_OK;
  ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
  EXPECT_EQ(exitValue, 7);
  EXPECT_TRUE(gTailDone.load());
}

}  // namespace
