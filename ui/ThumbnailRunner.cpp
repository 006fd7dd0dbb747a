/*
 * Runs a set of small cell fields on background threads. The constructor builds and seeds every
 * field before it starts the workers, so the list of thumbnails never changes while they read it.
 * Each field has its own lock, taken by its worker to advance it and by With to show it to a
 * caller; a separate lock and condition serve only the sleep between generations and the stop.
 */
#include "ui/ThumbnailRunner.h"

#include "core/CellRows.h"
#include "core/Combrix.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// Generations made under one hold of a thumbnail's lock during the burst.
constexpr int64 kChunk = 25;

}  // namespace

ThumbnailRunner::ThumbnailRunner(const std::vector<uint32>& rules, uint32 seed) {
  for (const uint32 rule : rules) {
    auto thumbnail = std::make_unique<Thumbnail>();
    thumbnail->field = std::make_unique<Combrix>();
    thumbnail->field->SetSize(kSide, kSide);
    thumbnail->field->SetRule(rule);
    FillSoup(thumbnail->field.get(), seed);
    fThumbnails.push_back(std::move(thumbnail));
  }
  const int32 cores = static_cast<int32>(std::thread::hardware_concurrency());
  // One core is left free, and there are no more workers than thumbnails: 8 cores and 12 rules
  // give 7 workers, and worker 2 serves thumbnails 2 and 9. An unknown core count is reported as 0
  // and still gives one worker.
  const int32 workers = std::clamp(cores - 1, 1, std::max(Count(), 1));
  for (int32 w = 0; w < workers && Count() > 0; w++)
    fWorkers.emplace_back([this, w, workers] { Work(w, workers); });
}

ThumbnailRunner::~ThumbnailRunner() {
  {
    // Under the lock, the stop cannot fall between a worker's test of fStop and its sleep, where
    // the wake-up would be lost.
    std::lock_guard<std::mutex> lock(fWaitLock);
    fStop.store(true);
  }
  fWake.notify_all();
  for (std::thread& worker : fWorkers)
    worker.join();
}

void ThumbnailRunner::With(int32 index,
                           const std::function<void(const Combrix&, int64)>& visit) const {
  if (index < 0 || index >= Count()) return;
  const Thumbnail& thumbnail = *fThumbnails[static_cast<size_t>(index)];
  std::lock_guard<std::mutex> lock(thumbnail.lock);
  // The lock is held throughout: a slow visit holds up this thumbnail's worker, and visit must not
  // call With for the same index.
  visit(*thumbnail.field, thumbnail.generation);
}

void ThumbnailRunner::FillSoup(Combrix* field, uint32 seed) {
  if (field == nullptr || !field->InitCheck()) return;
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  std::mt19937 random(seed);
  uint32* buffer = field->GetBuffer();
  for (int32 r = 0; r < height; r++) {
    uint32* row = cell_rows::Row(buffer, width, r);
    // One 32-bit draw fills 32 cells, so the same seed and size give the same soup.
    for (int32 w = 0; w < width / 32; w++)
      row[w] = static_cast<uint32>(random());
  }
  cell_rows::RefreshGhostRows(buffer, width, height);
}

// A worker serves thumbnails first, first + step, ...: the burst as fast as
// it goes, then each thumbnail's generation when it is due, sleeping between.
void ThumbnailRunner::Work(int32 first, int32 step) {
  // Below the engine: a thumbnail never takes a core the field needs.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  while (!fStop.load()) {
    bigtime_t next = system_time() + kTick;
    for (int32 i = first; i < Count() && !fStop.load(); i += step) {
      Thumbnail& t = *fThumbnails[static_cast<size_t>(i)];
      std::lock_guard<std::mutex> lock(t.lock);
      const bigtime_t now = system_time();
      if (t.generation < kBurst) {
        for (int64 k = 0; k < kChunk && t.generation < kBurst; k++, t.generation++)
          t.field->Generate();
        t.due = now + kTick;
        // A time already reached makes the wait below zero or less, so the burst goes on without
        // sleeping.
        next = now;
      } else if (now >= t.due) {
        t.field->Generate();
        t.generation++;
        // Counting from the due time keeps small delays from adding up: due at 100000 and run at
        // 103000, the next is due at 116667. After a long stall, now wins, and the missed
        // generations are not made up.
        t.due = std::max(t.due + kTick, now);
      }
      next = std::min(next, t.due);
    }
    const bigtime_t wait = next - system_time();
    if (wait <= 0) continue;
    std::unique_lock<std::mutex> lock(fWaitLock);
    fWake.wait_for(lock, std::chrono::microseconds(wait), [this] { return fStop.load(); });
  }
}
