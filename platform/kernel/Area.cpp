// Memory areas: anonymous private mappings, zero-filled and whole pages.
// B_FULL_LOCK (and the stronger locks) ask mlock to keep the pages in memory;
// when the system's lock limit refuses, the area is still handed out, only
// unlocked, since the memory itself is fine.
#include "kernel/OS.h"

#include "kernel/private/IdTable.h"

#include <atomic>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Area {
  char name[B_OS_NAME_LENGTH];
  void* address;
  size_t size;
  uint32 lock;
  uint32 protection;
};

IdTable<Area>& areas() {
  static IdTable<Area>* table = new IdTable<Area>;  // never destroyed: used until exit
  return *table;
}

std::atomic<int32> gFailNext{0};

// Takes one of the failures asked for by debug_fail_next_areas, if any.
bool take_injected_failure() {
  int32 left = gFailNext.load();
  while (left > 0) {
    if (gFailNext.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

int to_prot(uint32 protection) {
  int prot = PROT_NONE;
  if ((protection & B_READ_AREA) != 0) prot |= PROT_READ;
  if ((protection & B_WRITE_AREA) != 0) prot |= PROT_WRITE;
  return prot;
}

}  // namespace

void debug_fail_next_areas(int32 count) { gFailNext.store(count > 0 ? count : 0); }

area_id create_area(const char* name, void** startAddress, uint32 addressSpec, size_t size,
                    uint32 lock, uint32 protection) {
  if (take_injected_failure()) return B_NO_MEMORY;
  if (startAddress == nullptr || size == 0) return B_BAD_VALUE;
  if (lock > B_LOMEM) return B_BAD_VALUE;

  const size_t page = B_PAGE_SIZE;
  if (size > SIZE_MAX - (page - 1)) return B_BAD_VALUE;
  const size_t rounded = (size + page - 1) & ~(page - 1);
  // Nothing can map more than half the address space; refusing early keeps
  // such requests away from the allocator of sanitizer builds.
  if (rounded > (SIZE_MAX >> 1)) return B_NO_MEMORY;

  void* hint = nullptr;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
  switch (addressSpec) {
    case B_ANY_ADDRESS:
    case B_ANY_KERNEL_ADDRESS:
      break;
    case B_EXACT_ADDRESS:
      hint = *startAddress;
      if (hint == nullptr || (reinterpret_cast<uintptr_t>(hint) & (page - 1)) != 0)
        return B_BAD_VALUE;
      flags |= MAP_FIXED_NOREPLACE;
      break;
    case B_BASE_ADDRESS:
      hint = *startAddress;
      break;
    default:
      return B_BAD_VALUE;
  }

  void* address = mmap(hint, rounded, to_prot(protection), flags, -1, 0);
  if (address == MAP_FAILED) return B_NO_MEMORY;
  if ((addressSpec == B_EXACT_ADDRESS && address != hint) ||
      (addressSpec == B_BASE_ADDRESS && address < hint)) {
    munmap(address, rounded);
    return B_NO_MEMORY;
  }
  if (lock == B_FULL_LOCK || lock == B_CONTIGUOUS || lock == B_LOMEM) {
    (void)mlock(address, rounded);  // refused by RLIMIT_MEMLOCK: stays unlocked
  }

  Area area{};
  std::strncpy(area.name, name != nullptr ? name : "", B_OS_NAME_LENGTH - 1);
  area.address = address;
  area.size = rounded;
  area.lock = lock;
  area.protection = protection;

  const area_id id = areas().Add(area);
  if (id < 0) {
    munmap(address, rounded);
    return B_NO_MEMORY;
  }
  *startAddress = address;
  return id;
}

status_t delete_area(area_id id) {
  Area area;
  if (!areas().Remove(id, &area)) return B_BAD_VALUE;
  munmap(area.address, area.size);
  return B_OK;
}

status_t get_area_info(area_id id, area_info* info) {
  if (info == nullptr) return B_BAD_VALUE;
  Area area;
  if (!areas().With(id, [&](const Area& found) { area = found; })) return B_BAD_VALUE;
  *info = area_info{};
  info->area = id;
  std::memcpy(info->name, area.name, sizeof info->name);
  info->size = area.size;
  info->lock = area.lock;
  info->protection = area.protection;
  info->team = getpid();
  info->address = area.address;
  return B_OK;
}
