/*
 * Tests the thread calls over a thread's whole life: spawning, resuming, suspending, waiting,
 * killing, and what remains once it has ended. A spawned thread stays suspended until
 * resume_thread or wait_for_thread starts it, and many tests leave the start to the wait. Bodies
 * are either return_value, which hands its argument back as the exit status, or a lambda in a
 * Body, reached through run_body. TestSignal holds a body at a known point, and eventually() polls
 * for states that cannot be signalled.
 */
#include "kernel/OS.h"

#include "platform/kernel/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A thread body built from a std::function, so that tests can write it inline.
struct Body {
  std::function<status_t()> run;
};

// The thread's data is the address of the caller's Body, not a copy of it.
status_t run_body(void* data) { return static_cast<Body*>(data)->run(); }

// The Body and all that its lambda captured by reference must stay alive until the thread has been
// waited for or killed before its start. The thread does not run yet when this returns.
thread_id spawn(Body& body, const char* name = "test thread", int32 priority = B_NORMAL_PRIORITY) {
  return spawn_thread(run_body, name, priority, &body);
}

status_t return_value(void* data) {
  // Undoes the casts at the spawn_thread calls. Going through intptr_t keeps the sign, so -1 comes
  // back as -1.
  return static_cast<status_t>(reinterpret_cast<intptr_t>(data));
}

thread_state state_of(thread_id thread) {
  thread_info info;
  // A failed lookup gives 0, which callers compare with the state they expect, so a poll simply
  // goes on.
  if (get_thread_info(thread, &info) != B_OK) return thread_state(0);
  return info.state;
}

TEST(Thread, DoesNotRunBeforeResume) {
  TestSignal ran;
  Body body{[&] {
    ran.Raise();
    return B_OK;
  }};
  thread_id thread = spawn(body);
  ASSERT_GT(thread, 0);
  EXPECT_EQ(state_of(thread), B_THREAD_SUSPENDED);
  // A short wait that is meant to run out: it catches a thread that starts without being resumed.
  EXPECT_FALSE(ran.WaitFor(50ms));
  ASSERT_EQ(resume_thread(thread), B_OK);
  EXPECT_TRUE(ran.WaitFor());
  EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
}

TEST(Thread, WaitReturnsExitStatus) {
  for (status_t expected : {status_t(0), status_t(42), status_t(-1), status_t(B_ERROR),
                            status_t(INT32_MIN), status_t(INT32_MAX)}) {
    thread_id thread = spawn_thread(return_value, "status", B_NORMAL_PRIORITY,
                                    reinterpret_cast<void*>(static_cast<intptr_t>(expected)));
    ASSERT_GT(thread, 0);
    ASSERT_EQ(resume_thread(thread), B_OK);
    // None of the expected values, so a wait that does not write the status is noticed.
    status_t status = 12345;
    EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
    EXPECT_EQ(status, expected);
  }
}

TEST(Thread, WaitStartsANeverStartedThread) {
  thread_id thread =
      spawn_thread(return_value, "lazy", B_NORMAL_PRIORITY, reinterpret_cast<void*>(7));
  status_t status = 0;
  // No resume_thread came before: the wait itself has to start the thread, or it would never
  // return.
  EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, 7);
}

TEST(Thread, SeveralWaitersAllGetTheStatus) {
  TestSignal release;
  Body body{[&] {
    release.WaitFor();
    return 99;
  }};
  thread_id thread = spawn(body);
  ASSERT_EQ(resume_thread(thread), B_OK);
  constexpr int kWaiters = 4;
  std::vector<status_t> results(kWaiters, 0), statuses(kWaiters, 0);
  // Atomic because the main thread polls them while the waiters write. They begin at 0, which is
  // not a valid id.
  std::vector<std::atomic<thread_id>> ids(kWaiters);
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; i++) {
    waiters.emplace_back([&, i] {
      // Published before the wait blocks, so that the main thread can look up this waiter's state.
      ids[i] = find_thread(nullptr);
      results[i] = wait_for_thread(thread, &statuses[i]);
    });
  }
  for (auto& id : ids) {
    // The thread may end only when all four are blocked on it. A waiter coming later could find
    // the status already collected and get B_BAD_THREAD_ID.
    ASSERT_TRUE(eventually([&] { return id > 0 && state_of(id) == B_THREAD_WAITING; }));
  }
  release.Raise();
  for (auto& w : waiters)
    w.join();
  for (int i = 0; i < kWaiters; i++) {
    EXPECT_EQ(results[i], B_OK);
    EXPECT_EQ(statuses[i], 99);
  }
}

// Every call on a thread that is gone must fail cleanly.
void expect_all_calls_fail(thread_id thread) {
  // Meant for ids that never existed or whose status has been collected. A thread that has
  // finished but was not waited for would still pass the last check, as its wait succeeds once.
  thread_info info;
  status_t status;
  EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
  EXPECT_EQ(suspend_thread(thread), B_BAD_THREAD_ID);
  EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
  EXPECT_EQ(set_thread_priority(thread, B_LOW_PRIORITY), B_BAD_THREAD_ID);
  EXPECT_EQ(rename_thread(thread, "gone"), B_BAD_THREAD_ID);
  EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
  EXPECT_EQ(wait_for_thread(thread, &status), B_BAD_THREAD_ID);
}

TEST(Thread, CallsOnWaitedForThreadFail) {
  thread_id thread = spawn_thread(return_value, "done", B_NORMAL_PRIORITY, nullptr);
  // This collects the status, so the second wait inside the helper has nothing left to return.
  ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
  expect_all_calls_fail(thread);
}

TEST(Thread, CallsOnUnknownIdsFail) {
  for (thread_id id : {thread_id(-1), thread_id(0), thread_id(INT32_MAX), thread_id(INT32_MIN),
                       thread_id(987654321)}) {
    SCOPED_TRACE(id);
    expect_all_calls_fail(id);
  }
}

TEST(Thread, FinishedThreadKeepsItsStatusUntilWaitedFor) {
  thread_id thread =
      spawn_thread(return_value, "zombie", B_NORMAL_PRIORITY, reinterpret_cast<void*>(5));
  ASSERT_EQ(resume_thread(thread), B_OK);
  thread_info info;
  // Thread info disappears when the thread ends, before anybody waits for it, so this error serves
  // as the sign that it has finished.
  ASSERT_TRUE(eventually([&] { return get_thread_info(thread, &info) == B_BAD_THREAD_ID; }));
  // Finished: only the wait still works, once.
  EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
  EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
  EXPECT_EQ(set_thread_priority(thread, B_NORMAL_PRIORITY), B_BAD_THREAD_ID);
  status_t status = 0;
  EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(wait_for_thread(thread, &status), B_BAD_THREAD_ID);
}

TEST(Thread, UnwaitedFinishedThreadsAreForgottenOldestFirst) {
  // Threads nobody waits for are kept after their end up to a bound, and the
  // one that ended first goes first. The order of ending is made here, not
  // left to the scheduler: one thread ends before a crowd starts, another
  // starts after the crowd has ended.
  thread_info info;
  // The id goes out through a pointer because gtest's ASSERT macros need a function returning
  // void. They leave only this lambda, which is why its callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  auto spawnAndEnd = [&](thread_id* thread) {
    *thread = spawn_thread(return_value, "unwaited", B_NORMAL_PRIORITY, reinterpret_cast<void*>(1));
    ASSERT_GT(*thread, 0);
    ASSERT_EQ(resume_thread(*thread), B_OK);
  };
  auto ended = [&](thread_id thread) {
    return eventually([&] { return get_thread_info(thread, &info) == B_BAD_THREAD_ID; });
  };
  thread_id oldest = -1;
  ASSERT_NO_FATAL_FAILURE(spawnAndEnd(&oldest));
  ASSERT_TRUE(ended(oldest));
  // More finished threads than are kept for a later wait.
  constexpr int kCrowd = 1100;
  std::vector<thread_id> crowd(kCrowd);
  for (thread_id& thread : crowd)
    ASSERT_NO_FATAL_FAILURE(spawnAndEnd(&thread));
  // The whole crowd must have ended before the newest thread starts. Otherwise a slow one could
  // end after it and the order would be unknown.
  for (thread_id thread : crowd)
    ASSERT_TRUE(ended(thread));
  thread_id newest = -1;
  ASSERT_NO_FATAL_FAILURE(spawnAndEnd(&newest));
  ASSERT_TRUE(ended(newest));

  status_t status = 0;
  // 1100 threads ended after this one and pushed it out, while the newest has none after it and
  // still has its status.
  EXPECT_EQ(wait_for_thread(oldest, &status), B_BAD_THREAD_ID);
  EXPECT_EQ(wait_for_thread(newest, &status), B_OK);
  EXPECT_EQ(status, 1);
  // Collects the statuses that are still kept, so they do not burden later tests. Results are
  // ignored, because the wait fails for those already forgotten.
  for (thread_id thread : crowd)
    wait_for_thread(thread, nullptr);
}

TEST(Thread, ThreadsNotSpawnedHereCannotBeKilled) {
  // The calling thread came from the test program and not from spawn_thread, so the kill must
  // return with an error instead of ending it. The same holds for the std::thread below.
  EXPECT_EQ(kill_thread(find_thread(nullptr)), B_NOT_ALLOWED);
  status_t fromForeign = B_OK;
  std::thread foreign([&] { fromForeign = kill_thread(find_thread(nullptr)); });
  foreign.join();
  EXPECT_EQ(fromForeign, B_NOT_ALLOWED);
}

TEST(Thread, IdsAreNeverReused) {
  std::set<thread_id> seen;
  thread_id previous = 0;
  for (int i = 0; i < 50; i++) {
    thread_id thread = spawn_thread(return_value, "id", B_NORMAL_PRIORITY, nullptr);
    ASSERT_GT(thread, previous);
    EXPECT_TRUE(seen.insert(thread).second);
    previous = thread;
    // Alternates between threads that run to their end and threads killed before their start, as
    // neither way may free an id for reuse. A killed thread still has a status to collect, hence
    // the wait in both branches.
    if (i % 2 == 0) {
      EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    } else {
      EXPECT_EQ(kill_thread(thread), B_OK);
      EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    }
  }
}

TEST(Thread, KillOfNeverStartedThreadDiscardsIt) {
  std::atomic<bool> ran{false};
  Body body{[&] {
    ran = true;
    return B_OK;
  }};
  thread_id thread = spawn(body);
  // The thread has never run, so it can be dropped without stopping any code.
  ASSERT_EQ(kill_thread(thread), B_OK);
  EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
  thread_info info;
  EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
  status_t status = 0;
  // As with a finished thread, one wait still works after the kill. It must report B_INTERRUPTED
  // and must not start the body.
  EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, B_INTERRUPTED);
  EXPECT_FALSE(ran);
  EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
}

TEST(Thread, KillOrSuspendOfAnotherRunningThreadIsRefused) {
  TestSignal started, release;
  Body body{[&] {
    started.Raise();
    release.WaitFor();
    return 3;
  }};
  thread_id thread = spawn(body);
  ASSERT_EQ(resume_thread(thread), B_OK);
  // Without this the body might not have begun yet, and the calls below are about a thread that is
  // executing.
  ASSERT_TRUE(started.WaitFor());
  EXPECT_EQ(kill_thread(thread), B_NOT_ALLOWED);
  EXPECT_EQ(suspend_thread(thread), B_NOT_ALLOWED);
  // The id is valid but the thread is not suspended, so the error names the state and not the id.
  EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
  // The body is blocked in TestSignal at this point. Such a wait does not count as
  // B_THREAD_WAITING, which the other tests see for a thread inside wait_for_thread.
  EXPECT_EQ(state_of(thread), B_THREAD_RUNNING);
  release.Raise();
  status_t status = 0;
  EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, 3);  // it was neither killed nor held
}

// Its destructor sets the flag, which shows that the stack it lives on was unwound.
struct Flag {
  std::atomic<bool>* flag;
  ~Flag() { *flag = true; }
};

TEST(Thread, ExitAndSelfKillEndTheThreadAndUnwind) {
  struct Case {
    const char* name;
    std::function<void()> end;
    status_t expected;
  };
  // A self-kill gives the same status as the kill of a thread that was never started,
  // B_INTERRUPTED, while exit_thread passes its argument on.
  const Case cases[] = {
      {"exit_thread", [] { exit_thread(17); }, 17},
      {"exit_thread negative", [] { exit_thread(B_ERROR); }, B_ERROR},
      {"kill self", [] { kill_thread(find_thread(nullptr)); }, B_INTERRUPTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> unwound{false}, pastEnd{false};
    Body body{[&] {
      // Lives in the frame that the ending call has to leave. If the thread ended without running
      // destructors, unwound would stay false.
      Flag flag{&unwound};
      c.end();
      // Reached only if the ending call returned, which it must not.
      pastEnd = true;
      return B_OK;
    }};
    thread_id thread = spawn(body);
    status_t status = 0;
    ASSERT_EQ(wait_for_thread(thread, &status), B_OK);
    EXPECT_EQ(status, c.expected);
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(pastEnd);
  }
}

TEST(Thread, SuspendOfCallingThreadBlocksUntilResumed) {
  std::atomic<int> stage{0};
  Body body{[&] {
    // The stages show where the body stands: 1 before it suspends itself, 2 once that call has
    // returned.
    stage = 1;
    status_t status = suspend_thread(find_thread(nullptr));
    stage = 2;
    return status;
  }};
  thread_id thread = spawn(body);
  ASSERT_EQ(resume_thread(thread), B_OK);
  // A thread is also in this state before its first resume, so stage is checked as well, to show
  // that the body has reached its own suspend.
  ASSERT_TRUE(eventually([&] { return state_of(thread) == B_THREAD_SUSPENDED; }));
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(suspend_thread(thread), B_OK);  // already suspended
  ASSERT_EQ(resume_thread(thread), B_OK);
  // The body's exit status is what suspend_thread returned to it, so -1 as the start value cannot
  // be taken for its B_OK.
  status_t status = -1;
  ASSERT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, B_OK);
  EXPECT_EQ(stage, 2);
}

TEST(Thread, SuspendOfNeverStartedThreadIsHarmless) {
  thread_id thread =
      spawn_thread(return_value, "held", B_NORMAL_PRIORITY, reinterpret_cast<void*>(8));
  // Suspending does not add up: after the spawn and this call, a single resume is enough to start
  // the thread.
  EXPECT_EQ(suspend_thread(thread), B_OK);
  EXPECT_EQ(state_of(thread), B_THREAD_SUSPENDED);
  ASSERT_EQ(resume_thread(thread), B_OK);
  status_t status = 0;
  EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, 8);
}

TEST(Thread, WaitForSelfIsRefused) {
  // The result of the refused wait becomes the thread's exit status, which the outer wait then
  // reads. A thread waiting for itself could never finish.
  Body body{[] { return wait_for_thread(find_thread(nullptr), nullptr); }};
  thread_id thread = spawn(body);
  status_t status = 0;
  ASSERT_EQ(wait_for_thread(thread, &status), B_OK);
  EXPECT_EQ(status, B_NOT_ALLOWED);
}

TEST(Thread, FindThreadOfTheCallerWorksEverywhere) {
  thread_id mainId = find_thread(nullptr);
  EXPECT_GT(mainId, 0);
  EXPECT_EQ(find_thread(nullptr), mainId);
  thread_info info;
  ASSERT_EQ(get_thread_info(mainId, &info), B_OK);
  EXPECT_EQ(info.thread, mainId);
  EXPECT_EQ(info.team, getpid());
  EXPECT_EQ(info.state, B_THREAD_RUNNING);
  int local = 0;
  // A local variable lies on the running stack, so its address must fall between stack_base,
  // inclusive, and stack_end, exclusive.
  EXPECT_LE(info.stack_base, static_cast<void*>(&local));
  EXPECT_GT(info.stack_end, static_cast<void*>(&local));

  // A thread the kernel did not make.
  thread_id foreignId = 0, foreignAgain = 0;
  status_t foreignInfo = B_ERROR;
  std::thread foreign([&] {
    foreignId = find_thread(nullptr);
    // The second call must find the id given by the first, not hand out a new one.
    foreignAgain = find_thread(nullptr);
    thread_info own;
    foreignInfo = get_thread_info(foreignId, &own);
  });
  foreign.join();
  EXPECT_GT(foreignId, 0);
  EXPECT_NE(foreignId, mainId);
  EXPECT_EQ(foreignAgain, foreignId);
  EXPECT_EQ(foreignInfo, B_OK);
  // It has ended, and its record with it.
  EXPECT_EQ(get_thread_info(foreignId, &info), B_BAD_THREAD_ID);

  // A spawned thread sees the id spawn_thread returned.
  std::atomic<thread_id> seen{0};
  Body body{[&] {
    seen = find_thread(nullptr);
    return B_OK;
  }};
  thread_id spawned = spawn(body);
  ASSERT_EQ(wait_for_thread(spawned, nullptr), B_OK);
  EXPECT_EQ(seen, spawned);
}

TEST(Thread, FindThreadByName) {
  TestSignal release;
  Body body{[&] {
    release.WaitFor();
    return B_OK;
  }};
  thread_id thread = spawn(body, "unique finder name");
  // The body blocks until release is raised, which keeps the thread alive, and its name findable,
  // during the lookups.
  ASSERT_EQ(resume_thread(thread), B_OK);
  EXPECT_EQ(find_thread("unique finder name"), thread);
  EXPECT_EQ(find_thread("no such thread name"), B_NAME_NOT_FOUND);
  ASSERT_EQ(rename_thread(thread, "renamed finder"), B_OK);
  EXPECT_EQ(find_thread("unique finder name"), B_NAME_NOT_FOUND);
  EXPECT_EQ(find_thread("renamed finder"), thread);
  release.Raise();
  ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
  // The name goes with the thread: once it has been waited for, the lookup fails.
  EXPECT_EQ(find_thread("renamed finder"), B_NAME_NOT_FOUND);
}

TEST(Thread, InfoNamesAndRenames) {
  // Longer than a stored name can be, so it is cut to B_OS_NAME_LENGTH - 1 characters, leaving
  // room for the terminating zero.
  const std::string longName(60, 'n');
  const struct {
    const char* given;
    std::string stored;
  } cases[] = {
      {"short", "short"},
      {"", ""},
      {longName.c_str(), std::string(B_OS_NAME_LENGTH - 1, 'n')},
  };
  for (const auto& c : cases) {
    thread_id thread = spawn_thread(return_value, c.given, B_NORMAL_PRIORITY, nullptr);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.name, c.stored);
    // Renaming to the same text shows that rename_thread cuts long names just as spawn_thread
    // does.
    ASSERT_EQ(rename_thread(thread, c.given), B_OK);
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.name, c.stored);
    EXPECT_EQ(rename_thread(thread, nullptr), B_BAD_VALUE);
    EXPECT_EQ(get_thread_info(thread, nullptr), B_BAD_VALUE);
    // The thread was never started, so the kill is allowed. The wait after it collects the
    // leftover status.
    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
  }
  // A null name is accepted here and stored as an empty one, whereas rename_thread refuses null. A
  // null function is refused too.
  thread_id null = spawn_thread(return_value, nullptr, B_NORMAL_PRIORITY, nullptr);
  thread_info info;
  ASSERT_EQ(get_thread_info(null, &info), B_OK);
  EXPECT_STREQ(info.name, "");
  EXPECT_EQ(wait_for_thread(null, nullptr), B_OK);
  EXPECT_EQ(spawn_thread(nullptr, "no function", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
}

TEST(Thread, PriorityIsRememberedWithoutRights) {
  // Priorities above normal need rights the tests usually lack; the calls
  // must succeed all the same and report what was asked.
  const struct {
    int32 asked;
    int32 stored;
  } steps[] = {
      {B_REAL_TIME_PRIORITY, B_REAL_TIME_PRIORITY},
      {B_URGENT_DISPLAY_PRIORITY, B_URGENT_DISPLAY_PRIORITY},
      {1000, B_REAL_TIME_PRIORITY},
      {-5, B_LOWEST_ACTIVE_PRIORITY},
      {B_LOW_PRIORITY, B_LOW_PRIORITY},
      {B_NORMAL_PRIORITY, B_NORMAL_PRIORITY},
  };
  TestSignal release;
  Body body{[&] {
    release.WaitFor();
    return B_OK;
  }};
  // Both rounds share one Body and one signal, which cannot be lowered again. That works because
  // the first round's thread is killed unstarted, and only the second raises the signal.
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "running" : "never started");
    thread_id thread = spawn(body, "priority", B_DISPLAY_PRIORITY);
    if (started) {
      ASSERT_EQ(resume_thread(thread), B_OK);
    }
    int32 previous = B_DISPLAY_PRIORITY;
    for (const auto& step : steps) {
      // Returns the priority stored before the call, not the one asked for: the step after 1000
      // gets B_REAL_TIME_PRIORITY back.
      EXPECT_EQ(set_thread_priority(thread, step.asked), previous);
      thread_info info;
      ASSERT_EQ(get_thread_info(thread, &info), B_OK);
      EXPECT_EQ(info.priority, step.stored);
      previous = step.stored;
    }
    if (started) {
      release.Raise();
      EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    } else {
      EXPECT_EQ(kill_thread(thread), B_OK);
      EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    }
  }
}

TEST(Thread, LowerPriorityRaisesTheNiceValue) {
  // Lowering is always allowed, so the Linux side can be read back.
  struct Result {
    // Outside the range of nice values, -20 to 19, so a reading that was never taken stands out.
    int beforeNice = -100, afterNice = -100;
  } result;
  Body body{[&] {
    // On Linux each thread has its own nice value, and getpriority reaches it through the kernel's
    // thread id, which is not the thread_id used by the calls under test.
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    result.beforeNice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    set_thread_priority(find_thread(nullptr), B_LOW_PRIORITY);
    result.afterNice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return B_OK;
  }};
  thread_id thread = spawn(body, "nice", B_NORMAL_PRIORITY);
  ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
  // A higher nice value means a lower priority, so the number has to go up.
  EXPECT_GT(result.afterNice, result.beforeNice);

  // The priority given to spawn_thread holds from the thread's start.
  std::atomic<int> startNice{-100};
  Body low{[&] {
    // Read by the new thread itself, without any set_thread_priority call, so the value can only
    // stem from its creation.
    startNice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    return B_OK;
  }};
  // An id of 0 means the caller. The expected value is based on this because the test program may
  // itself run with a changed nice value.
  const int mainNice = getpriority(PRIO_PROCESS, 0);
  thread = spawn(low, "born low", B_LOW_PRIORITY);
  ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
  // B_LOW_PRIORITY lies 10 nice steps below the caller, capped at the maximum of 19: from 0 it
  // gives 10, from 12 it gives 19.
  EXPECT_EQ(startNice, std::min(19, mainNice + 10));
}

TEST(Thread, ConcurrentSpawnAndWait) {
  constexpr int kSpawners = 6;
  constexpr int kEach = 40;
  std::atomic<int> sum{0};
  std::vector<std::thread> spawners;
  for (int s = 0; s < kSpawners; s++) {
    spawners.emplace_back([&, s] {
      for (int i = 0; i < kEach; i++) {
        // Differs for every thread, as i stays below 1000: spawner 2 at step 7 uses 2007. A status
        // handed to the wrong waiter would therefore not match.
        const int value = s * 1000 + i;
        thread_id thread = spawn_thread(return_value, "worker", B_NORMAL_PRIORITY,
                                        reinterpret_cast<void*>(static_cast<intptr_t>(value)));
        // A failed spawn is not reported here but leaves sum short of 6 * 40 = 240.
        if (thread < 0) continue;
        // Every third thread is resumed first and may even have ended before the wait. The others
        // are started by the wait, so both paths run side by side.
        if (i % 3 == 0) resume_thread(thread);
        status_t status = -1;
        if (wait_for_thread(thread, &status) == B_OK && status == value) sum += 1;
      }
    });
  }
  for (auto& t : spawners)
    t.join();
  EXPECT_EQ(sum, kSpawners * kEach);
}

}  // namespace
