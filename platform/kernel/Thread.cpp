// Threads over POSIX threads.
//
// Every thread the program knows has a record in one registry, guarded by one
// mutex. A spawned thread is a pthread that waits at a start gate
// until resume_thread (or wait_for_thread) opens it. Threads that were not
// spawned here (the main thread, threads of libraries) get a record the first
// time they ask for their own id, so find_thread(NULL) works everywhere.
//
// A wait that began before the thread finished returns once the thread has
// gone entirely (joined); a thread nobody waited for as it finished is
// detached then.
//
// Linux has no way to stop or suspend another running thread from outside, so:
// - kill_thread of a never-started thread discards it: it never runs its
//   function and its waiters get B_INTERRUPTED as exit status;
// - kill_thread of the calling spawned thread is exit_thread(B_INTERRUPTED);
// - kill_thread and suspend_thread of another running thread return
//   B_NOT_ALLOWED and change nothing;
// - suspend_thread of the calling thread blocks it until resume_thread.
//
// A finished thread stays in the registry until it is waited for, so that
// wait_for_thread still returns its exit status; then the record is freed.
// Finished threads nobody waits for are kept up to a bound, oldest dropped
// first (ThreadRegistry). Ids are handed out in increasing order and never
// reused.
#include "kernel/OS.h"

#include "kernel/private/ThreadRegistry.h"

#include <cstring>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

using namespace kernel_threads;

namespace {

void* thread_entry(void* arg) {
  RecordPtr record = std::move(*static_cast<RecordPtr*>(arg));
  delete static_cast<RecordPtr*>(arg);
  adopt_current(record);
  Registry& r = registry();
  {
    std::unique_lock<std::mutex> guard(r.lock);
    record->tid = static_cast<pid_t>(syscall(SYS_gettid));
    note_stack(*record);
    record->changed.wait(guard, [&] { return record->phase != Phase::Unstarted; });
    if (record->discarded) {
      release_current();
      return nullptr;
    }
    apply_priority_locked(r, *record);  // it inherited the nice value of its spawner
  }
  status_t status = record->func(record->data);
  {
    std::lock_guard<std::mutex> guard(r.lock);
    finish_locked(r, record, status);
  }
  release_current();
  return nullptr;
}

}  // namespace

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data) {
  if (func == nullptr) return B_BAD_VALUE;
  auto record = std::make_shared<ThreadRecord>();
  copy_name(record->name, name);
  record->priority = clamp_priority(priority);
  record->spawned = true;
  record->func = func;
  record->data = data;

  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  if (r.nextId == INT32_MAX) return B_NO_MORE_THREADS;
  record->id = r.nextId++;

  // Joinable until it finishes: then detached, or joined by its waiter.
  auto* arg = new RecordPtr(record);
  pthread_t handle;
  int error = pthread_create(&handle, nullptr, thread_entry, arg);
  if (error != 0) {
    delete arg;
    return error == EAGAIN ? status_t(B_NO_MORE_THREADS) : status_t(B_NO_MEMORY);
  }
  // The new thread blocks on the registry lock held here, so its handle is
  // valid for as long as its record is not finished.
  record->handle = handle;
  record->hasHandle = true;
  r.threads.emplace(record->id, record);
  set_os_name(*record);
  return record->id;
}

status_t resume_thread(thread_id thread) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  RecordPtr record = live_locked(r, thread);
  if (!record) return B_BAD_THREAD_ID;
  if (record->phase == Phase::Running) return B_BAD_THREAD_STATE;
  record->phase = Phase::Running;
  record->changed.notify_all();
  return B_OK;
}

status_t suspend_thread(thread_id thread) {
  RecordPtr self = current_record();
  Registry& r = registry();
  std::unique_lock<std::mutex> guard(r.lock);
  RecordPtr record = live_locked(r, thread);
  if (!record) return B_BAD_THREAD_ID;
  if (record->phase != Phase::Running) return B_OK;  // not started, or suspended already
  if (record != self) return B_NOT_ALLOWED;          // cannot stop another running thread
  record->phase = Phase::Suspended;
  record->changed.wait(guard, [&] { return record->phase != Phase::Suspended; });
  return B_OK;
}

status_t kill_thread(thread_id thread) {
  RecordPtr self = current_record();
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> guard(r.lock);
    RecordPtr record = live_locked(r, thread);
    if (!record) return B_BAD_THREAD_ID;
    if (record->phase == Phase::Unstarted) {
      record->discarded = true;
      finish_locked(r, record, B_INTERRUPTED);
      return B_OK;
    }
    if (record != self || !record->spawned) return B_NOT_ALLOWED;
  }
  exit_thread(B_INTERRUPTED);
}

status_t wait_for_thread(thread_id thread, status_t* exitValue) {
  RecordPtr self = current_record();
  Registry& r = registry();
  std::unique_lock<std::mutex> guard(r.lock);
  auto it = r.threads.find(thread);
  if (it == r.threads.end()) return B_BAD_THREAD_ID;
  RecordPtr record = it->second;
  if (record == self) return B_NOT_ALLOWED;
  if (record->phase == Phase::Finished) {
    forget_unwaited_locked(r, thread);
  } else {
    if (record->phase != Phase::Running) {
      record->phase = Phase::Running;
      record->changed.notify_all();
    }
    record->waiters++;
    if (self) self->waiting = true;
    record->changed.wait(guard, [&] { return record->phase == Phase::Finished; });
    record->waiters--;
    if (record->joinable && !record->joinClaimed) {
      // The thread is past its function but may still be leaving: its
      // thread-local objects, the system's own end of it.
      record->joinClaimed = true;
      guard.unlock();
      pthread_join(record->handle, nullptr);
      guard.lock();
      record->joined = true;
      record->changed.notify_all();
    }
    record->changed.wait(guard, [&] { return !record->joinable || record->joined; });
    if (self) self->waiting = false;
  }
  if (exitValue != nullptr) *exitValue = record->exitStatus;
  return B_OK;
}

void exit_thread(status_t status) {
  RecordPtr self = current_record();
  if (self) {
    std::lock_guard<std::mutex> guard(registry().lock);
    self->exitStatus = status;
  }
  self.reset();
  // The record is finished as the thread unwinds (see adopt_current).
  pthread_exit(nullptr);
}

status_t set_thread_priority(thread_id thread, int32 newPriority) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  RecordPtr record = live_locked(r, thread);
  if (!record) return B_BAD_THREAD_ID;
  int32 previous = record->priority;
  record->priority = clamp_priority(newPriority);
  if (record->phase != Phase::Unstarted) apply_priority_locked(r, *record);
  return previous;
}

status_t rename_thread(thread_id thread, const char* newName) {
  if (newName == nullptr) return B_BAD_VALUE;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  RecordPtr record = live_locked(r, thread);
  if (!record) return B_BAD_THREAD_ID;
  copy_name(record->name, newName);
  set_os_name(*record);
  return B_OK;
}

thread_id find_thread(const char* name) {
  if (name == nullptr) return current_id();
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  thread_id found = B_NAME_NOT_FOUND;
  for (const auto& [id, record] : r.threads) {
    if (record->phase != Phase::Finished &&
        std::strncmp(record->name, name, B_OS_NAME_LENGTH - 1) == 0 && (found < 0 || id < found)) {
      found = id;
    }
  }
  return found;
}

status_t get_thread_info(thread_id thread, thread_info* info) {
  if (info == nullptr) return B_BAD_VALUE;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  RecordPtr record = live_locked(r, thread);
  if (!record) return B_BAD_THREAD_ID;
  *info = thread_info{};
  info->thread = record->id;
  info->team = getpid();
  std::memcpy(info->name, record->name, sizeof info->name);
  if (record->phase != Phase::Running)
    info->state = B_THREAD_SUSPENDED;
  else
    info->state = record->waiting ? B_THREAD_WAITING : B_THREAD_RUNNING;
  info->priority = record->priority;
  info->sem = -1;
  info->stack_base = record->stackBase;
  info->stack_end = record->stackEnd;
  clockid_t clock;
  timespec used{};
  // The thread is alive while its record is not finished, so its handle is valid.
  if (record->hasHandle && pthread_getcpuclockid(record->handle, &clock) == 0 &&
      clock_gettime(clock, &used) == 0) {
    info->user_time = static_cast<bigtime_t>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
  }
  return B_OK;
}
