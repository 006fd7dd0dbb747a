// The threads that find types share one libmagic database: it is mapped
// once in the process however many threads use it, and goes when the last
// of them lets its handle go.
#include "storage/NodeInfo.h"
#include "storage/private/MagicDatabase.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";

// Mappings in this process of a file named like a compiled database.
int DatabaseMappings() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  int count = 0;
  while (std::getline(maps, line))
    count += line.size() > 4 && line.compare(line.size() - 4, 4, ".mgc") == 0 ? 1 : 0;
  return count;
}

TEST(MagicDatabase, ThreadsShareOneMappingThatGoesWithTheLastHandle) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "text", "words, only words\n");
  stest::WriteFile(tmp / "image", std::string(kPng, sizeof kPng - 1));
  MagicDatabase::ReleaseThreadHandle();  // other tests typed on this thread
  ASSERT_EQ(DatabaseMappings(), 0);
  constexpr int kThreads = 4;
  std::mutex mutex;
  std::condition_variable changed;
  int typed = 0;
  bool release = false;
  std::vector<std::string> types(2 * kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      char type[B_MIME_TYPE_LENGTH];
      for (int i = 0; i < 2; i++)
        if (BNodeInfo::GuessType((tmp / (i == 0 ? "text" : "image")).c_str(), type) == B_OK)
          types[2 * t + i] = type;
      std::unique_lock<std::mutex> lock(mutex);
      typed++;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
      lock.unlock();
      MagicDatabase::ReleaseThreadHandle();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return typed == kThreads; });
    // Every thread holds its handle now.
    EXPECT_EQ(MagicDatabase::CountSharing(), kThreads);
    EXPECT_EQ(DatabaseMappings(), 1);
    release = true;
    changed.notify_all();
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(types[2 * t], "text/plain") << t;
    EXPECT_EQ(types[2 * t + 1], "image/png") << t;
  }
  EXPECT_EQ(MagicDatabase::CountSharing(), 0);
  EXPECT_EQ(DatabaseMappings(), 0);
}

// A thread that ends closes its handle by itself.
TEST(MagicDatabase, AThreadsHandleGoesWithTheThread) {
  stest::TempDir tmp;
  stest::WriteFile(tmp / "text", "words\n");
  MagicDatabase::ReleaseThreadHandle();  // other tests typed on this thread
  std::string type;
  std::thread([&] {
    char found[B_MIME_TYPE_LENGTH];
    if (BNodeInfo::GuessType((tmp / "text").c_str(), found) == B_OK) type = found;
  }).join();
  EXPECT_EQ(type, "text/plain");
  EXPECT_EQ(MagicDatabase::CountSharing(), 0);
  EXPECT_EQ(DatabaseMappings(), 0);
}

}  // namespace
