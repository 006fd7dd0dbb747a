/*
 * Forwards each call to the kernel by thread ID; the spawned thread enters through a static
 * function that calls the virtual Run().
 */
#include "engine/Thread.h"

Thread::Thread(const char* name, int32 priority) : fThreadID(-1) {
  // A failed spawn leaves a negative error code here, which the destructor and IsCurrent() test
  // for.
  fThreadID = spawn_thread(thread_mainthread, name, priority, this);
}

Thread::~Thread() {
  if (fThreadID < 0) return;
  Kill();
  status_t status;
  WaitForExit(&status);
}

int32 Thread::Run() { return 0; }

status_t Thread::thread_mainthread(void* data) { return static_cast<Thread*>(data)->Run(); }

status_t Thread::WaitForExit(status_t* status) {
  // Gives the kernel somewhere to write when the caller doesn't want the status.
  status_t local;
  return wait_for_thread(fThreadID, status != nullptr ? status : &local);
}

status_t Thread::SetPriority(int32 priority) { return set_thread_priority(fThreadID, priority); }

status_t Thread::SetName(const char* name) { return rename_thread(fThreadID, name); }

status_t Thread::Suspend() { return suspend_thread(fThreadID); }

status_t Thread::Resume() { return resume_thread(fThreadID); }

status_t Thread::Kill() { return kill_thread(fThreadID); }

status_t Thread::GetInfo(thread_info* info) const { return get_thread_info(fThreadID, info); }

bool Thread::IsCurrent() const { return fThreadID >= 0 && find_thread(nullptr) == fThreadID; }
