// Small fields run beside the engine: each with a rule of its own, all from
// the same random soup, on worker threads of their own (as many as there
// are cores to spare), so the engine's field runs as fast as before. Each
// makes its first kBurst generations at once, then one per display frame.
#pragma once

#include "kernel/OS.h"
#include "support/SupportDefs.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Combrix;

class ThumbnailRunner {
 public:
  static constexpr int32 kSide = 256;
  static constexpr int64 kBurst = 1000;
  static constexpr bigtime_t kTick = 16667;  // one generation a frame at 60 Hz

  ThumbnailRunner(const std::vector<uint32>& rules, uint32 seed);
  // Stops the workers and waits for them.
  ~ThumbnailRunner();

  ThumbnailRunner(const ThumbnailRunner&) = delete;
  ThumbnailRunner& operator=(const ThumbnailRunner&) = delete;

  int32 Count() const { return static_cast<int32>(fThumbnails.size()); }
  // Calls `visit` with thumbnail `index`'s field and the generations it has
  // made, under its lock: between two of its generations.
  void With(int32 index, const std::function<void(const Combrix&, int64)>& visit) const;

  // The soup every thumbnail starts from: each cell alive with even odds,
  // drawn from `seed`.
  static void FillSoup(Combrix* field, uint32 seed);

 private:
  struct Thumbnail {
    mutable std::mutex lock;
    std::unique_ptr<Combrix> field;
    int64 generation = 0;
    bigtime_t due = 0;  // when its next generation after the burst is
  };

  void Work(int32 first, int32 step);

  std::vector<std::unique_ptr<Thumbnail>> fThumbnails;
  std::atomic<bool> fStop{false};
  std::mutex fWaitLock;
  std::condition_variable fWake;
  std::vector<std::thread> fWorkers;
};
