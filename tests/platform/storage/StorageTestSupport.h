// Real files for the storage tests: a private folder (tests/TempFolder.h),
// small helpers to make and read files, and mounts of small file systems
// (the tests run as root; without the right to mount those tests skip).
#pragma once

#include "TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace stest {

// The storage tests' private folder.
using TempDir = ::TempFolder;

inline void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  fchmod(fd, mode);
  close(fd);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

inline std::string RawAttr(const std::string& path, const std::string& name) {
  char buffer[4096];
  ssize_t n = lgetxattr(path.c_str(), name.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string("<none>") : std::string(buffer, static_cast<size_t>(n));
}

// A file system of its own type and options at `where`, unmounted at the end.
class ScopedMount {
 public:
  ScopedMount(const std::string& where, const char* type, const char* options) : fWhere(where) {
    mkdir(where.c_str(), 0755);
    fMounted = mount(type, where.c_str(), type, 0, options) == 0;
  }
  ~ScopedMount() {
    if (fMounted) umount2(fWhere.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return fMounted; }
  bool RemountReadOnly() {
    return mount(nullptr, fWhere.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string fWhere;
  bool fMounted;
};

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

}  // namespace stest
