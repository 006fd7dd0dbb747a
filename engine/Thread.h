// A thin wrapper around a kernel thread that runs the virtual Run().
#pragma once

#include "kernel/OS.h"
#include "support/SupportDefs.h"

class Thread {
 public:
  // The thread is created suspended; nothing runs until Resume().
  Thread(const char* name, int32 priority);
  // Kills the thread and waits for it, ignoring errors, so it is harmless on
  // a thread that has already ended. The kernel cannot stop a thread that is
  // inside Run(), so a subclass must have made Run() return before its own
  // destructor finishes.
  virtual ~Thread();

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // The thread's body; its result becomes the thread's exit status.
  virtual int32 Run();

  // Waits for the thread to end; the exit status goes to `status` unless it
  // is null. Returns the kernel's result.
  status_t WaitForExit(status_t* status);
  status_t SetPriority(int32 priority);
  status_t SetName(const char* name);
  status_t Suspend();
  status_t Resume();
  status_t Kill();
  status_t GetInfo(thread_info* info) const;
  // Whether the calling thread is this thread.
  bool IsCurrent() const;
  thread_id ThreadID() const { return fThreadID; }

 private:
  static status_t thread_mainthread(void* data);

  thread_id fThreadID;
};
