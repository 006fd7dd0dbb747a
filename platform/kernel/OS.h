// Kernel primitives: threads, semaphores, memory areas and time, with the
// platform's status codes, over POSIX threads.
#pragma once

#include "support/SupportDefs.h"

#include <cstdlib>

#define B_OS_NAME_LENGTH 32
#define B_PAGE_SIZE 4096
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

// Flags of the *_etc calls.
enum {
  B_CAN_INTERRUPT = 0x01,
  B_DO_NOT_RESCHEDULE = 0x02,
  B_TIMEOUT = 0x08,
  B_RELATIVE_TIMEOUT = 0x08,
  B_ABSOLUTE_TIMEOUT = 0x10
};

// ---- threads ---------------------------------------------------------------

typedef status_t (*thread_func)(void* data);

enum {
  B_IDLE_PRIORITY = 0,
  B_LOWEST_ACTIVE_PRIORITY = 1,
  B_LOW_PRIORITY = 5,
  B_NORMAL_PRIORITY = 10,
  B_DISPLAY_PRIORITY = 15,
  B_URGENT_DISPLAY_PRIORITY = 20,
  B_REAL_TIME_DISPLAY_PRIORITY = 100,
  B_URGENT_PRIORITY = 110,
  B_REAL_TIME_PRIORITY = 120
};

enum thread_state {
  B_THREAD_RUNNING = 1,
  B_THREAD_READY,
  B_THREAD_RECEIVING,
  B_THREAD_ASLEEP,
  B_THREAD_SUSPENDED,
  B_THREAD_WAITING
};

struct thread_info {
  thread_id thread;
  team_id team;
  char name[B_OS_NAME_LENGTH];
  thread_state state;
  int32 priority;
  sem_id sem;
  bigtime_t user_time;
  bigtime_t kernel_time;
  void* stack_base;
  void* stack_end;
};

// The new thread does not run until resume_thread().
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t suspend_thread(thread_id thread);
status_t kill_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* exitValue);
// Ends the calling thread; its waiters receive `status`. The thread's stack
// is unwound (destructors run), so it must not pass a noexcept function.
[[noreturn]] void exit_thread(status_t status);
// Returns the previous priority, or a negative status.
status_t set_thread_priority(thread_id thread, int32 newPriority);
status_t rename_thread(thread_id thread, const char* newName);
// With a null name: the calling thread (any thread, not only spawned ones).
thread_id find_thread(const char* name);
status_t get_thread_info(thread_id thread, thread_info* info);

// ---- semaphores -------------------------------------------------------------

sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id sem);  // waiters return B_BAD_SEM_ID
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* threadCount);

// ---- areas -------------------------------------------------------------------

enum {
  B_ANY_ADDRESS = 0,
  B_EXACT_ADDRESS = 1,
  B_BASE_ADDRESS = 2,
  B_CLONE_ADDRESS = 3,
  B_ANY_KERNEL_ADDRESS = 4
};

enum { B_NO_LOCK = 0, B_LAZY_LOCK = 1, B_FULL_LOCK = 2, B_CONTIGUOUS = 3, B_LOMEM = 4 };

enum { B_READ_AREA = 1, B_WRITE_AREA = 2 };

// Zero-filled anonymous memory, rounded up to whole pages.
area_id create_area(const char* name, void** startAddress, uint32 addressSpec, size_t size,
                    uint32 lock, uint32 protection);
status_t delete_area(area_id area);

struct area_info {
  area_id area;
  char name[B_OS_NAME_LENGTH];
  size_t size;  // whole pages
  uint32 lock;
  uint32 protection;
  team_id team;
  void* address;
};

status_t get_area_info(area_id area, area_info* info);

// Test support: the next `count` calls of create_area fail with B_NO_MEMORY
// (0 turns the fault off). Lets tests reach the paths of a refused area.
void debug_fail_next_areas(int32 count);

// ---- time --------------------------------------------------------------------

enum { B_SYSTEM_TIMEBASE = 0 };

bigtime_t system_time();  // monotonic microseconds
status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, int timeBase);

// random() and srandom() are the C library's, from <cstdlib>.
