// The kernel's bookkeeping of threads: one record per thread the program
// knows, in one registry guarded by one mutex. Not part of the platform's
// interface; Thread.cpp builds the thread calls on it.
#pragma once

#include "kernel/OS.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <pthread.h>

namespace kernel_threads {

enum class Phase { Unstarted, Running, Suspended, Finished };

// Everything but `id`, `spawned`, `func` and `data` (fixed before the record
// is shared) is guarded by the registry's mutex.
struct ThreadRecord {
  thread_id id = -1;
  char name[B_OS_NAME_LENGTH] = {};
  int32 priority = B_NORMAL_PRIORITY;
  Phase phase = Phase::Unstarted;
  bool spawned = false;
  bool discarded = false;  // killed before it started
  thread_func func = nullptr;
  void* data = nullptr;
  status_t exitStatus = B_OK;
  pid_t tid = 0;
  pthread_t handle{};
  bool hasHandle = false;
  void* stackBase = nullptr;
  void* stackEnd = nullptr;
  int32 waiters = 0;
  bool waiting = false;  // blocked in wait_for_thread
  // A spawned thread that had waiters when it finished stays joinable, and
  // one of them joins it: the wait ends once the thread has gone entirely.
  // Any other is detached as it finishes.
  bool joinable = false;
  bool joinClaimed = false;
  bool joined = false;
  std::condition_variable changed;  // gate, suspension and end
};

using RecordPtr = std::shared_ptr<ThreadRecord>;

struct Registry {
  std::mutex lock;
  std::unordered_map<thread_id, RecordPtr> threads;
  std::deque<thread_id> unwaited;  // finished, in order of their end
  thread_id nextId = 1;
  // The nice value normal priority stands for: that of the thread that first
  // used the registry, so a program started with `nice` stays niced.
  int baseNice = 0;
};

// Never destroyed: threads may still end while the program exits.
Registry& registry();

void copy_name(char* into, const char* name);
int32 clamp_priority(int32 priority);

// The functions named *_locked expect the registry's mutex to be held.

// Best effort: raising a priority needs rights the program may not have, and
// then the request is only remembered.
void apply_priority_locked(const Registry& r, const ThreadRecord& record);
// Only for threads made here: renaming the main thread would rename the process.
void set_os_name(const ThreadRecord& record);
// Stores the stack bounds of the calling thread.
void note_stack(ThreadRecord& record);
// Marks the record finished with `status` and wakes its waiters. Finished
// threads nobody waits for are kept for a later wait, the oldest dropped
// first beyond a bound.
void finish_locked(Registry& r, const RecordPtr& record, status_t status);
// Frees the record of a finished thread once it has been waited for.
void forget_unwaited_locked(Registry& r, thread_id id);
// The live record of `id`; null for unknown and finished threads.
RecordPtr live_locked(Registry& r, thread_id id);

// The record of the calling thread, made on first use for threads that were
// not spawned here; null while the thread is ending.
RecordPtr current_record();
thread_id current_id();  // kept after the record is gone, so late calls agree
// A spawned thread takes its record on at its start and gives it up at its
// normal end; a thread that leaves otherwise is finished as it goes.
void adopt_current(const RecordPtr& record);
void release_current();

}  // namespace kernel_threads
