/*
 * Tracks threads in one table of shared records and ties the calling thread to its own record
 * through two thread-local values. A spawned thread adopts a record made beforehand, while another
 * thread gets one on its first current_record() call. Both kinds end in finish_locked(), which
 * chooses between joining and detaching and decides whether the record stays for a late wait.
 */
#include "kernel/private/ThreadRegistry.h"

#include <algorithm>
#include <cstring>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kernel_threads {

namespace {

constexpr size_t kMaxUnwaited = 1024;

// Ends the record of the calling thread when the thread goes away by a path
// that skipped the normal end (exit_thread, or a thread not spawned here).
struct CurrentThread {
  RecordPtr record;
  ~CurrentThread() {
    if (!record) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // release_current() empties the pointer at a normal end, so a record still here means the
    // thread left another way; the status stored so far becomes its result.
    if (record->phase != Phase::Finished) finish_locked(r, record, record->exitStatus);
    record.reset();
  }
};

thread_local CurrentThread tCurrent;
thread_local thread_id tId = 0;

// Platform priorities onto Linux nice values, relative to the base: normal
// is the base, lower priorities up to 18 above it, display priorities below
// it, real-time ones 20 below.
int nice_for(int base, int32 priority) {
  // Three steps below normal give +6, and four above it, short of the display range, give -4. The
  // clamp keeps a shifted base legal: base 5 with +18 would be 23 and becomes 19.
  int offset;
  if (priority <= B_NORMAL_PRIORITY)
    offset = (B_NORMAL_PRIORITY - priority) * 2;
  else if (priority >= B_REAL_TIME_DISPLAY_PRIORITY)
    offset = -20;
  else
    offset = -(priority - B_NORMAL_PRIORITY);
  return std::clamp(base + offset, -20, 19);
}

}  // namespace

Registry& registry() {
  static Registry* r = [] {
    auto* made = new Registry;
    made->baseNice = getpriority(PRIO_PROCESS, 0);
    return made;
  }();
  return *r;
}

void copy_name(char* into, const char* name) {
  std::strncpy(into, name != nullptr ? name : "", B_OS_NAME_LENGTH - 1);
  into[B_OS_NAME_LENGTH - 1] = '\0';
}

int32 clamp_priority(int32 priority) {
  return std::clamp<int32>(priority, B_LOWEST_ACTIVE_PRIORITY, B_REAL_TIME_PRIORITY);
}

// Linux nice values are per thread.
void apply_priority_locked(const Registry& r, const ThreadRecord& record) {
  // A tid of 0 would make setpriority() act on the calling thread, so a record without one is
  // skipped.
  if (record.tid != 0) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(record.tid), nice_for(r.baseNice, record.priority));
  }
}

void set_os_name(const ThreadRecord& record) {
  if (!record.hasHandle || !record.spawned) return;
  // Linux refuses thread names over 15 characters plus the terminator, so a longer name is cut
  // rather than lost.
  char shortName[16];
  std::strncpy(shortName, record.name, sizeof shortName - 1);
  shortName[sizeof shortName - 1] = '\0';
  pthread_setname_np(record.handle, shortName);
}

void note_stack(ThreadRecord& record) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0) {
    record.stackBase = base;
    record.stackEnd = static_cast<char*>(base) + size;
  }
  pthread_attr_destroy(&attr);
}

// The pointer passed in must not be the table's own entry, because erasing that entry would
// destroy it before notify_all() uses it.
void finish_locked(Registry& r, const RecordPtr& record, status_t status) {
  record->phase = Phase::Finished;
  record->exitStatus = status;
  if (record->spawned && record->hasHandle) {
    record->joinable = record->waiters > 0;
    if (!record->joinable) pthread_detach(record->handle);
  }
  if (record->waiters > 0 || !record->spawned) {
    r.threads.erase(record->id);
  } else {
    r.unwaited.push_back(record->id);
    if (r.unwaited.size() > kMaxUnwaited) {
      r.threads.erase(r.unwaited.front());
      r.unwaited.pop_front();
    }
  }
  record->changed.notify_all();
}

void forget_unwaited_locked(Registry& r, thread_id id) {
  auto it = std::find(r.unwaited.begin(), r.unwaited.end(), id);
  if (it != r.unwaited.end()) r.unwaited.erase(it);
  r.threads.erase(id);
}

RecordPtr live_locked(Registry& r, thread_id id) {
  auto it = r.threads.find(id);
  if (it == r.threads.end() || it->second->phase == Phase::Finished) return nullptr;
  return it->second;
}

RecordPtr current_record() {
  if (tCurrent.record) return tCurrent.record;
  if (tId != 0) return nullptr;  // the thread is already ending
  auto record = std::make_shared<ThreadRecord>();
  record->phase = Phase::Running;
  record->tid = static_cast<pid_t>(syscall(SYS_gettid));
  record->handle = pthread_self();
  record->hasHandle = true;
  if (record->tid == getpid()) {
    copy_name(record->name, "main thread");
  } else {
    char osName[16] = {};
    pthread_getname_np(pthread_self(), osName, sizeof osName);
    copy_name(record->name, osName);
  }
  note_stack(*record);
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> guard(r.lock);
    record->id = r.nextId++;
    r.threads.emplace(record->id, record);
  }
  tId = record->id;
  tCurrent.record = record;
  return record;
}

thread_id current_id() {
  if (tId != 0) return tId;
  RecordPtr self = current_record();
  return self ? self->id : tId;
}

void adopt_current(const RecordPtr& record) {
  // Has to run before the new thread first asks for its record, or current_record() would register
  // it a second time.
  tId = record->id;
  tCurrent.record = record;
}

// The record must be finished before this, since the destructor of tCurrent finds nothing to
// finish afterwards. tId stays set, which keeps current_record() from making a new record.
void release_current() { tCurrent.record.reset(); }

}  // namespace kernel_threads
