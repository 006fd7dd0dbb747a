/*
 * Follows a thread from creation to exit: it starts out suspended, runs only once resumed, hands
 * the result of Run() to the thread that waits for it, and then refuses further operations. The
 * tests set up a ValueThread, resume it, and read what its Run() noted only after WaitForExit(),
 * when the notes are complete.
 */
#include "engine/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// Returns the value it finds when it runs, so a run before Resume() would
// show the value from before.
class ValueThread : public Thread {
 public:
  explicit ValueThread(const char* name = "value thread") : Thread(name, B_NORMAL_PRIORITY) {}
  int32 Run() override {
    ran = true;
    sawItself = IsCurrent();
    sawId = find_thread(nullptr);
    return value;
  }

  // Not atomic, unlike the fields below: the tests set it before Resume(), so the two threads
  // never use it at the same time.
  int32 value = -1;
  std::atomic<bool> ran{false};
  std::atomic<bool> sawItself{false};
  std::atomic<thread_id> sawId{-1};
};

TEST(ThreadTest, RunsOnlyAfterResumeAndReturnsItsStatus) {
  // A negative value is a valid exit status here and must not be mistaken for a failed wait, which
  // WaitForExit() reports through its own result.
  const int32 values[] = {0, 42, -1, INT32_MIN, INT32_MAX};
  for (int32 v : values) {
    ValueThread thread;
    ASSERT_GE(thread.ThreadID(), 0);
    thread_info info;
    ASSERT_EQ(thread.GetInfo(&info), B_OK);
    EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
    thread.value = v;  // written before the thread may run
    ASSERT_EQ(thread.Resume(), B_OK);
    // None of the cases uses this number, so a status left unwritten would show.
    status_t status = 12345;
    ASSERT_EQ(thread.WaitForExit(&status), B_OK);
    EXPECT_EQ(status, v);
    EXPECT_TRUE(thread.ran);
  }
}

TEST(ThreadTest, IsCurrentOnlyOnItsOwnThread) {
  ValueThread thread;
  EXPECT_FALSE(thread.IsCurrent());
  ASSERT_EQ(thread.Resume(), B_OK);
  ASSERT_EQ(thread.WaitForExit(nullptr), B_OK);
  EXPECT_TRUE(thread.sawItself);
  EXPECT_EQ(thread.sawId.load(), thread.ThreadID());
  EXPECT_FALSE(thread.IsCurrent());
}

TEST(ThreadTest, BaseRunReturnsZero) {
  Thread thread("plain", B_NORMAL_PRIORITY);
  ASSERT_EQ(thread.Resume(), B_OK);
  status_t status = 12345;
  ASSERT_EQ(thread.WaitForExit(&status), B_OK);
  EXPECT_EQ(status, 0);
}

TEST(ThreadTest, NameAndPriority) {
  ValueThread thread("first name");
  thread_info info;
  ASSERT_EQ(thread.GetInfo(&info), B_OK);
  EXPECT_STREQ(info.name, "first name");
  EXPECT_EQ(info.priority, B_NORMAL_PRIORITY);
  EXPECT_EQ(info.thread, thread.ThreadID());

  ASSERT_EQ(thread.SetName("second name"), B_OK);
  // Success is any result from 0 up, not just B_OK as for SetName().
  EXPECT_GE(thread.SetPriority(B_LOW_PRIORITY), 0);
  ASSERT_EQ(thread.GetInfo(&info), B_OK);
  EXPECT_STREQ(info.name, "second name");
  EXPECT_EQ(info.priority, B_LOW_PRIORITY);
}

// The destructor kills and waits; both must be harmless whatever state the
// thread is in.
TEST(ThreadTest, DestructorIsSafeInEveryState) {
  { ValueThread neverResumed; }
  {
    ValueThread finished;
    ASSERT_EQ(finished.Resume(), B_OK);
    ASSERT_EQ(finished.WaitForExit(nullptr), B_OK);
    EXPECT_NE(finished.WaitForExit(nullptr), B_OK);  // already waited for
  }
}

TEST(ThreadTest, KilledBeforeItStartsNeverRuns) {
  ValueThread thread;
  ASSERT_EQ(thread.Kill(), B_OK);
  status_t status = B_OK;
  // The wait's own result is left open. The status may stay B_OK or become an error, but not the
  // -1 that Run() would have returned.
  thread.WaitForExit(&status);
  EXPECT_FALSE(thread.ran);
  EXPECT_NE(status, thread.value);
  EXPECT_NE(thread.Resume(), B_OK);
}

TEST(ThreadTest, OperationsOnAnEndedThreadFail) {
  ValueThread thread;
  ASSERT_EQ(thread.Resume(), B_OK);
  ASSERT_EQ(thread.WaitForExit(nullptr), B_OK);
  thread_info info;
  EXPECT_LT(thread.GetInfo(&info), 0);
  EXPECT_LT(thread.Resume(), 0);
  EXPECT_LT(thread.SetName("gone"), 0);
  EXPECT_LT(thread.SetPriority(B_LOW_PRIORITY), 0);
}

}  // namespace
