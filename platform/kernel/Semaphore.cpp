// Counting semaphores. Waiters are served in the order they came, so a large
// request is not starved by a stream of small ones. Deleting a semaphore wakes
// every waiter with B_BAD_SEM_ID; the storage lives on until the last waiter
// has left. Ids are handed out in increasing order and never reused.
#include "kernel/OS.h"

#include "kernel/private/IdTable.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct Semaphore {
  std::string name;
  std::mutex lock;
  std::condition_variable changed;
  int64 count = 0;
  int64 pending = 0;       // sum of the requests in the queue
  std::list<int32> queue;  // requests of the waiters, first come first
  bool deleted = false;
};

using SemPtr = std::shared_ptr<Semaphore>;

IdTable<SemPtr>& sems() {
  static IdTable<SemPtr>* table = new IdTable<SemPtr>;  // never destroyed: used until exit
  return *table;
}

SemPtr find_sem(sem_id id) {
  SemPtr sem;
  sems().With(id, [&](const SemPtr& found) { sem = found; });
  return sem;
}

// Waits longer than this are treated as endless; it keeps the clock
// arithmetic far from overflow.
constexpr bigtime_t kForever = bigtime_t(1) << 52;

}  // namespace

sem_id create_sem(int32 count, const char* name) {
  if (count < 0) return B_BAD_VALUE;
  auto sem = std::make_shared<Semaphore>();
  sem->name = name != nullptr ? name : "";
  if (sem->name.size() >= B_OS_NAME_LENGTH) sem->name.resize(B_OS_NAME_LENGTH - 1);
  sem->count = count;
  const sem_id id = sems().Add(std::move(sem));
  return id < 0 ? sem_id(B_NO_MORE_SEMS) : id;
}

status_t delete_sem(sem_id id) {
  SemPtr sem;
  if (!sems().Remove(id, &sem)) return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> guard(sem->lock);
  sem->deleted = true;
  sem->changed.notify_all();
  return B_OK;
}

status_t acquire_sem(sem_id id) { return acquire_sem_etc(id, 1, 0, 0); }

status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout) {
  SemPtr sem = find_sem(id);
  if (!sem) return B_BAD_SEM_ID;
  if (count <= 0) return B_BAD_VALUE;

  // The deadline in system_time() units, or kForever.
  bigtime_t deadline = kForever;
  bool mayWait = true;
  if ((flags & B_RELATIVE_TIMEOUT) != 0 && timeout < kForever) {
    if (timeout <= 0)
      mayWait = false;
    else
      deadline = system_time() + timeout;
  } else if ((flags & B_ABSOLUTE_TIMEOUT) != 0 && timeout < kForever) {
    deadline = timeout;
  }

  std::unique_lock<std::mutex> guard(sem->lock);
  if (sem->deleted) return B_BAD_SEM_ID;
  if (sem->queue.empty() && sem->count >= count) {
    sem->count -= count;
    return B_OK;
  }
  if (!mayWait) return B_WOULD_BLOCK;
  if (deadline != kForever && system_time() >= deadline) return B_TIMED_OUT;

  auto me = sem->queue.insert(sem->queue.end(), count);
  sem->pending += count;
  auto ready = [&] { return sem->deleted || (sem->queue.begin() == me && sem->count >= count); };
  bool got;
  if (deadline == kForever) {
    sem->changed.wait(guard, ready);
    got = true;
  } else {
    auto until = std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline));
    got = sem->changed.wait_until(guard, until, ready);
  }
  sem->queue.erase(me);
  sem->pending -= count;
  status_t result;
  if (sem->deleted) {
    result = B_BAD_SEM_ID;
  } else if (got) {
    sem->count -= count;
    result = B_OK;
  } else {
    result = B_TIMED_OUT;
  }
  // The next in line may be able to go now.
  sem->changed.notify_all();
  return result;
}

status_t release_sem(sem_id id) { return release_sem_etc(id, 1, 0); }

status_t release_sem_etc(sem_id id, int32 count, uint32 /*flags*/) {
  SemPtr sem = find_sem(id);
  if (!sem) return B_BAD_SEM_ID;
  if (count <= 0) return B_BAD_VALUE;
  std::lock_guard<std::mutex> guard(sem->lock);
  if (sem->deleted) return B_BAD_SEM_ID;
  if (sem->count + count > INT32_MAX) return B_BAD_VALUE;
  sem->count += count;
  sem->changed.notify_all();
  return B_OK;
}

// As on the original platform, the count drops below 0 while threads wait:
// it is what is left after every waiting request.
status_t get_sem_count(sem_id id, int32* threadCount) {
  if (threadCount == nullptr) return B_BAD_VALUE;
  SemPtr sem = find_sem(id);
  if (!sem) return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> guard(sem->lock);
  if (sem->deleted) return B_BAD_SEM_ID;
  int64 value = sem->count - sem->pending;
  *threadCount = static_cast<int32>(value < INT32_MIN ? INT32_MIN : value);
  return B_OK;
}
