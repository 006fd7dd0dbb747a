// The libmagic databases, shared. A libmagic handle is not safe to share
// between threads, but a database loaded by each handle is a copy of its
// own (about 9 MB). So the compiled databases are mapped once for the whole
// process, every thread's handle reads them where they are, and the mapping
// goes with the last handle; the memory the handles' caches took goes back
// to the system then too.
#pragma once

#include <magic.h>

class MagicDatabase {
 public:
  // The calling thread's handle, opened on first use (and again after
  // ReleaseThreadHandle); null when libmagic cannot load its database.
  static magic_t ThreadHandle();
  // Closes the calling thread's handle now rather than when the thread
  // ends: for threads that live on after their types are found.
  static void ReleaseThreadHandle();
  // Handles open over the shared mapping, for tests.
  static int CountSharing();
};
