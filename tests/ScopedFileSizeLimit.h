// For stories of writes that fail half-way, as on a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

// Files of this process may grow to `limit` bytes while it lives; writes
// beyond fail with EFBIG instead of killing the process.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &fOld);
    fOldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lowered = fOld;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &fOld);
    signal(SIGXFSZ, fOldHandler);
  }

 private:
  struct rlimit fOld;
  sighandler_t fOldHandler;
};
