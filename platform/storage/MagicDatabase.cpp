/*
 * Gives each thread its own libmagic handle while the handles share one mapping of the compiled
 * databases. The first handle to open maps the files, later ones load from the same memory, and
 * the last to close unmaps them. If the databases can't be mapped or loaded that way, the thread's
 * handle loads its own copy. The mappings and their count are guarded by one lock, while each
 * handle belongs to its thread alone.
 */
#include "storage/private/MagicDatabase.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFlags = MAGIC_MIME_TYPE | MAGIC_SYMLINK | MAGIC_NO_CHECK_COMPRESS;

struct Mapping {
  void* bytes;
  size_t size;
};

std::mutex gLock;
std::vector<Mapping> gMappings;  // guarded by gLock, as are the two below
// Counts the handles using the mappings, including those still loading. At zero nothing is mapped,
// and the next open sets gMapped afresh.
int gSharing = 0;
bool gMapped = false;

bool MapFile(const std::string& path, std::vector<Mapping>* mappings) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  void* bytes = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes =
        mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (bytes == MAP_FAILED) return false;
  mappings->push_back(Mapping{bytes, static_cast<size_t>(st.st_size)});
  return true;
}

// A source file of rules only comments: it adds nothing.
bool AddsNothing(const std::string& path) {
  std::ifstream source(path);
  if (!source) return true;  // not there
  std::string line;
  while (std::getline(source, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start != std::string::npos && line[start] != '#') return false;
  }
  return true;
}

void UnmapAll(std::vector<Mapping>* mappings) {
  for (const Mapping& m : *mappings)
    munmap(m.bytes, m.size);
  mappings->clear();
}

// The compiled form of every database libmagic would load ($MAGIC, or its
// default list). False when one exists only as rules to compile: then each
// handle loads its own as libmagic does.
bool MapDatabases(std::vector<Mapping>* mappings) {
  const char* list = magic_getpath(nullptr, 0);
  if (list == nullptr) return false;
  std::istringstream paths(list);
  std::string path;
  while (std::getline(paths, path, ':')) {
    if (path.empty()) continue;
    const bool compiled = path.size() > 4 && path.compare(path.size() - 4, 4, ".mgc") == 0;
    // "/x/magic" is looked up as "/x/magic.mgc", while a path already ending in ".mgc" is taken as
    // it is.
    if (MapFile(compiled ? path : path + ".mgc", mappings)) continue;
    if (!compiled && AddsNothing(path)) continue;
    // It is all or nothing: a partial set would make shared handles miss rules, so the files
    // mapped so far are let go.
    UnmapAll(mappings);
    return false;
  }
  return !mappings->empty();
}

magic_t OpenShared() {
  std::vector<void*> buffers;
  std::vector<size_t> sizes;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (gSharing == 0) gMapped = MapDatabases(&gMappings);
    if (!gMapped) return nullptr;
    // Counted before the load, which runs outside the lock, so that another thread's Close() can't
    // unmap the buffers meanwhile.
    gSharing++;
    for (const Mapping& m : gMappings) {
      buffers.push_back(m.bytes);
      sizes.push_back(m.size);
    }
  }
  magic_t cookie = magic_open(kFlags);
  if (cookie != nullptr &&
      magic_load_buffers(cookie, buffers.data(), sizes.data(), buffers.size()) == 0)
    return cookie;
  if (cookie != nullptr) magic_close(cookie);
  std::lock_guard<std::mutex> lock(gLock);
  // Gives back the share taken above; the null result sends Get() to its own load.
  if (--gSharing == 0) UnmapAll(&gMappings);
  return nullptr;
}

class ThreadMagic {
 public:
  ~ThreadMagic() { Close(); }

  magic_t Get() {
    // A failure is remembered too: null is returned without another attempt until Close() resets
    // fTried.
    if (fTried) return fCookie;
    fTried = true;
    fCookie = OpenShared();
    // Marks whether Close() has a share to give back; a handle that loaded its own copy was never
    // counted.
    fShared = fCookie != nullptr;
    if (fCookie == nullptr) {
      fCookie = magic_open(kFlags);
      if (fCookie != nullptr && magic_load(fCookie, nullptr) != 0) {
        magic_close(fCookie);
        fCookie = nullptr;
      }
    }
    return fCookie;
  }

  void Close() {
    // The handle uses the mapped buffers until it is closed, so this comes before the count drops
    // and they may be unmapped.
    if (fCookie != nullptr) magic_close(fCookie);
    fCookie = nullptr;
    fTried = false;
    if (!fShared) return;
    fShared = false;
    std::lock_guard<std::mutex> lock(gLock);
    if (--gSharing > 0) return;
    UnmapAll(&gMappings);
    // The handles' caches were freed in the arenas of their threads,
    // which keep freed memory until told.
    malloc_trim(0);
  }

 private:
  magic_t fCookie = nullptr;
  bool fTried = false;
  bool fShared = false;
};

// The destructor closes the handle at thread exit, so a thread that never releases it still gives
// up its share.
thread_local ThreadMagic tMagic;

}  // namespace

magic_t MagicDatabase::ThreadHandle() { return tMagic.Get(); }

void MagicDatabase::ReleaseThreadHandle() { tMagic.Close(); }

int MagicDatabase::CountSharing() {
  std::lock_guard<std::mutex> lock(gLock);
  return gSharing;
}
