/*
 * Tests the area calls through their return values and through what Linux itself reports about the
 * process. Each test creates areas with create_area, looks at the result, and deletes what it
 * made, so that the next test starts clean. mapped() asks mincore about the pages, while
 * status_kb() reads locked and total memory from /proc/self/status. The last two tests use
 * debug_fail_next_areas, whose counter is shared by the whole process, so they use it up or reset
 * it before they end.
 */
#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The sanitizers' runtimes turn mlock into a no-op, so locked pages cannot
// be seen there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMlockWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMlockWorks = false;
#else
constexpr bool kMlockWorks = true;
#endif
#else
constexpr bool kMlockWorks = true;
#endif

constexpr uint32 kReadWrite = B_READ_AREA | B_WRITE_AREA;

// Whether every page of [address, address + size) is mapped, asked of the
// kernel directly.
bool mapped(void* address, size_t size) {
  // mincore writes one byte per page, so the count rounds up: a size of 4097 needs 2 entries.
  std::vector<unsigned char> pages((size + B_PAGE_SIZE - 1) / B_PAGE_SIZE);
  // Fails with ENOMEM as soon as one page in the range is unmapped. A caller that wants to read
  // errno must do so before any other call.
  return mincore(address, size, pages.data()) == 0;
}

// A field of /proc/self/status in kB, or -1.
long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The colon ends the key, so a field name cannot match a longer one that begins with it.
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    // rfind with position 0 tests for a prefix only. stol skips the blanks before the number and
    // stops at the unit after it.
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

TEST(Area, ZeroFilledAndPageRounded) {
  // The page counts assume 4096-byte pages: 2 * 512 * 512 is exactly 128 pages, and 4095 bytes
  // more make it 129.
  const struct {
    size_t asked;
    size_t pages;
  } cases[] = {
      {1, 1},         {4095, 1},         {4096, 1},
      {4097, 2},      {3 * 4096 + 1, 4}, {2 * 512 * 512 + 4095, 129},
      {1 << 20, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    void* address = nullptr;
    area_id area =
        create_area("test area", &address, B_ANY_ADDRESS, c.asked, B_NO_LOCK, kReadWrite);
    ASSERT_GT(area, 0);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(address) % B_PAGE_SIZE, 0u);
    const size_t size = c.pages * B_PAGE_SIZE;

    area_info info;
    ASSERT_EQ(get_area_info(area, &info), B_OK);
    EXPECT_EQ(info.size, size);
    EXPECT_EQ(info.address, address);
    EXPECT_STREQ(info.name, "test area");

    EXPECT_TRUE(mapped(address, size));
    auto* bytes = static_cast<unsigned char*>(address);
    // Counting first gives one failure per area instead of one for each wrong byte.
    size_t nonZero = 0;
    for (size_t i = 0; i < size; i++)
      nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    std::memset(bytes, 0xA5, size);  // every byte of the rounded size is usable

    ASSERT_EQ(delete_area(area), B_OK);
    // ENOMEM, checked right after this call, shows that mincore failed because the pages are gone
    // and not for another reason.
    EXPECT_FALSE(mapped(address, size));
    EXPECT_EQ(errno, ENOMEM);
  }
}

TEST(Area, FullLockSucceedsWhateverTheLockLimit) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_MEMLOCK, &saved), 0);
  for (rlim_t limit : {rlim_t(0), saved.rlim_cur}) {
    SCOPED_TRACE(limit);
    // Only the soft limit changes. Keeping the hard limit is what lets an unprivileged process
    // raise the soft one again.
    rlimit lowered = saved;
    lowered.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_MEMLOCK, &lowered), 0);
    const long lockedBefore = status_kb("VmLck");
    void* address = nullptr;
    const size_t size = 64 * B_PAGE_SIZE;
    area_id area = create_area("locked", &address, B_ANY_ADDRESS, size, B_FULL_LOCK, kReadWrite);
    const long lockedAfter = status_kb("VmLck");
    // Restored before anything about the area is asserted, so a failed assertion cannot leave
    // later tests with the lowered limit.
    ASSERT_EQ(setrlimit(RLIMIT_MEMLOCK, &saved), 0);
    ASSERT_GT(area, 0);
    EXPECT_EQ(static_cast<unsigned char*>(address)[size - 1], 0);
    // Locking can work for root, without a limit, or when the limit covers what was locked before
    // plus this area. VmLck is in kB, hence the factor 1024.
    const bool mayLock = geteuid() == 0 || limit == RLIM_INFINITY ||
                         limit >= static_cast<rlim_t>(lockedBefore) * 1024 + size;
    // The 64 pages must show up as at least 256 kB of locked memory. Where locking is not
    // possible, the area must still be created, which is checked above.
    if (kMlockWorks && mayLock && limit != 0) {
      EXPECT_GE(lockedAfter - lockedBefore, static_cast<long>(size / 1024));
    }
    EXPECT_EQ(delete_area(area), B_OK);
  }
}

TEST(Area, ImpossibleRequestsFailWithoutTakingMemory) {
  // Never dereferenced. It only shows whether a failing create_area wrote to the caller's pointer.
  void* sentinel = reinterpret_cast<void*>(0x1234);
  // SIZE_MAX - B_PAGE_SIZE + 2 is the smallest size whose rounding wraps to 0, as it lies one byte
  // above the last page multiple. SIZE_MAX / 2 + 1 is a page multiple already, so there it is not
  // the rounding that fails.
  const struct {
    const char* name;
    size_t size;
    uint32 addressSpec;
    uint32 lock;
  } cases[] = {
      {"empty", 0, B_ANY_ADDRESS, B_NO_LOCK},
      {"rounding overflows", SIZE_MAX, B_ANY_ADDRESS, B_NO_LOCK},
      {"rounding overflows by one page", SIZE_MAX - B_PAGE_SIZE + 2, B_ANY_ADDRESS, B_NO_LOCK},
      {"half the address space", SIZE_MAX / 2 + 1, B_ANY_ADDRESS, B_NO_LOCK},
      {"far beyond memory", size_t(1) << 60, B_ANY_ADDRESS, B_FULL_LOCK},
      {"unknown address spec", B_PAGE_SIZE, 99, B_NO_LOCK},
      {"clone address", B_PAGE_SIZE, B_CLONE_ADDRESS, B_NO_LOCK},
      {"unknown lock", B_PAGE_SIZE, B_ANY_ADDRESS, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = status_kb("VmSize");
    void* address = sentinel;
    area_id area = create_area("impossible", &address, c.addressSpec, c.size, c.lock, kReadWrite);
    EXPECT_LT(area, 0);
    EXPECT_EQ(address, sentinel);
    // Up to 1 MB of growth is tolerated, since the test's own allocations can enlarge the process
    // too.
    EXPECT_LT(status_kb("VmSize") - before, 1024);
  }
  EXPECT_EQ(create_area("no pointer", nullptr, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite),
            B_BAD_VALUE);
}

TEST(Area, UnknownAndDeletedIdsFail) {
  void* address = nullptr;
  area_id area = create_area("once", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite);
  ASSERT_GT(area, 0);
  ASSERT_EQ(delete_area(area), B_OK);
  area_info info;
  for (area_id id : {area, area_id(-1), area_id(0), area_id(INT32_MAX)}) {
    SCOPED_TRACE(id);
    EXPECT_LT(delete_area(id), 0);
    EXPECT_LT(get_area_info(id, &info), 0);
  }
}

TEST(Area, ExactAddress) {
  void* address = nullptr;
  area_id first =
      create_area("probe", &address, B_ANY_ADDRESS, 4 * B_PAGE_SIZE, B_NO_LOCK, kReadWrite);
  ASSERT_GT(first, 0);
  // The place is taken: an exact request for it must not replace the pages.
  void* wanted = address;
  EXPECT_LT(create_area("clash", &wanted, B_EXACT_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite), 0);
  // Frees the range that the next call asks for by address. wanted must still hold that address
  // after the failed call.
  ASSERT_EQ(delete_area(first), B_OK);
  area_id again =
      create_area("exact", &wanted, B_EXACT_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite);
  ASSERT_GT(again, 0);
  EXPECT_EQ(wanted, address);
  EXPECT_EQ(delete_area(again), B_OK);
  // One byte past a page boundary, so no page can start there.
  void* misaligned = static_cast<char*>(address) + 1;
  EXPECT_EQ(create_area("odd", &misaligned, B_EXACT_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite),
            B_BAD_VALUE);
}

TEST(Area, InjectedFailures) {
  // Exactly the next two calls fail, leaving address null, and the third works again.
  debug_fail_next_areas(2);
  void* address = nullptr;
  EXPECT_EQ(create_area("a", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite), B_NO_MEMORY);
  EXPECT_EQ(create_area("b", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite), B_NO_MEMORY);
  EXPECT_EQ(address, nullptr);
  area_id area = create_area("c", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite);
  EXPECT_GT(area, 0);
  EXPECT_EQ(delete_area(area), B_OK);

  // A new count replaces the old one instead of adding to it: after 5 and then 0, nothing fails. A
  // negative count, below, also means none.
  debug_fail_next_areas(5);
  debug_fail_next_areas(0);
  area = create_area("d", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite);
  EXPECT_GT(area, 0);
  EXPECT_EQ(delete_area(area), B_OK);
  debug_fail_next_areas(-3);
  area = create_area("e", &address, B_ANY_ADDRESS, 100, B_NO_LOCK, kReadWrite);
  EXPECT_GT(area, 0);
  EXPECT_EQ(delete_area(area), B_OK);
}

TEST(Area, InjectedFailuresAreCountedExactlyAcrossThreads) {
  constexpr int kThreads = 6;
  constexpr int kEach = 30;
  constexpr int kFailures = 47;
  debug_fail_next_areas(kFailures);
  std::atomic<int> failed{0}, made{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; i++) {
        void* address = nullptr;
        area_id area = create_area("racing", &address, B_ANY_ADDRESS, 3000, B_NO_LOCK, kReadWrite);
        // An error other than B_NO_MEMORY is counted in neither total, so it shows up as a
        // shortfall in made.
        if (area == B_NO_MEMORY) {
          failed++;
        } else if (area > 0) {
          made++;
          static_cast<char*>(address)[0] = 1;
          delete_area(area);
        }
      }
    });
  }
  for (auto& t : threads)
    t.join();
  // Of the 6 * 30 = 180 calls, 47 must fail and 133 succeed, whichever threads they fall to.
  EXPECT_EQ(failed, kFailures);
  EXPECT_EQ(made, kThreads * kEach - kFailures);
}

}  // namespace
