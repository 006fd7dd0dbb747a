// The whole engine with its display on the screenless backend: the frame
// rates it reaches at speed 100, the memory it holds, what a frame costs in
// allocations, that a minimized display renders nothing, and what the
// program costs at the default speed, shown and minimized.
#include "ProcessUsage.h"
#include "engine/EngineStartup.h"

#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "core/EngineProtocol.h"
#include "engine/LifeDaemon.h"
#include "engine/LifeLooper.h"
#include "interface/GraphicsDefs.h"
#include "interface/Window.h"
#include "render/DefaultColors.h"
#include "render/Renderer.h"
#include "support/TypeConstants.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace ep = engine_protocol;

namespace {

// Relaxed increments are enough, since only the total matters. Readers take the difference of two
// loads, which leaves start-up allocations out.
std::atomic<int64> gAllocations{0};

}  // namespace

// Counting every allocation of the process; memory still comes from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// A request for 0 bytes becomes 1, because malloc may return null for 0 and that would look like a
// failure here. Running out of memory aborts instead of throwing.
void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Stands in the daemon's renderer slot and counts the frames rendered.
class CountingRenderer : public Renderer {
 public:
  // The inner renderer is borrowed: calls are forwarded to it, and it is not deleted here.
  explicit CountingRenderer(Renderer* inner) : Renderer(1, 1), fInner(inner) {}
  void ColorModelChanged() override { fInner->ColorModelChanged(); }
  void Render(const PixelMap* source, PixelMap* destination) override {
    // Counted before the inner renderer draws, so a frame still in progress is already included.
    fRenders.fetch_add(1, std::memory_order_relaxed);
    fInner->Render(source, destination);
  }
  int64 Renders() const { return fRenders.load(std::memory_order_relaxed); }
  Renderer* Inner() const { return fInner; }

 private:
  Renderer* fInner;
  std::atomic<int64> fRenders{0};
};

// Finds the window by its title, and returns null when no registered window carries it. An Engine
// has to exist first, since its start-up brings the display about.
BWindow* DisplayWindow() {
  AppRegistry& registry = AppRegistry::Default();
  for (int32 i = 0; i < registry.CountWindows(); i++) {
    BWindow* window = registry.WindowAt(i);
    if (window != nullptr && window->Title() != nullptr &&
        std::strcmp(window->Title(), "life display") == 0)
      return window;
  }
  return nullptr;
}

// The second number in statm is the resident page count: 25600 pages of 4096 bytes give 100 MB.
// The result is -1 when the file cannot be opened.
double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// The engine as the program starts it: dot size 1, the default colours,
// and the speed asked for.
class Engine {
 public:
  // Starts the looper, sends the start-up settings and then the speed, so that the speed asked for
  // is the one that stays. Waiting for the reply means the engine has taken it before the renderer
  // is exchanged.
  explicit Engine(int32 speed) : fLooper(new LifeLooper) {
    fLooper->Run();
    BMessenger messenger(nullptr, fLooper);
    SendStartupSettings(messenger);
    BMessage pace(ep::kSetSpeed);
    pace.AddInt32(ep::kSpeedField, speed);
    BMessage reply;
    messenger.SendMessage(&pace, &reply);

    LifeDaemon* daemon = fLooper->Daemon();
    // The lock keeps the daemon from using its renderer slot between reading the current renderer
    // and putting the counter in its place.
    daemon->Lock();
    fCounter = new CountingRenderer(daemon->CurrentRenderer());
    daemon->SetRenderer(fCounter);
    daemon->Unlock();
  }
  // Puts the inner renderer back before the counter is deleted, so the daemon is not left with a
  // pointer to freed memory. Quit needs the looper locked and deletes it, which is why there is no
  // delete for fLooper.
  ~Engine() {
    LifeDaemon* daemon = fLooper->Daemon();
    daemon->Lock();
    daemon->SetRenderer(fCounter->Inner());
    daemon->Unlock();
    delete fCounter;
    if (fLooper->Lock()) fLooper->Quit();
  }

  void Rates(float* current, float* max) {
    BMessage reply;
    BMessenger(nullptr, fLooper).SendMessage(ep::kGetFrameRates, &reply);
    reply.FindFloat(ep::kCurrentRateField, current);
    reply.FindFloat(ep::kMaxRateField, max);
  }
  int64 Renders() const { return fCounter->Renders(); }

 private:
  LifeLooper* fLooper;
  CountingRenderer* fCounter = nullptr;
};

// The one iteration takes its own two-second sample, and the results are the counters, not the
// time the library reports. Both counts are differences over that sample, so the settling time
// before it does not weigh in.
void BM_EngineAtFullSpeed(benchmark::State& state) {
  Engine engine(100);
  snooze(2000000);  // let the rings settle on real frames
  float current = 0;
  float max = 0;
  int64 renders = 0;
  int64 allocations = 0;
  bigtime_t elapsed = 0;
  for (auto _ : state) {
    const int64 renders0 = engine.Renders();
    const int64 allocations0 = gAllocations.load();
    const bigtime_t start = system_time();
    snooze(2000000);
    elapsed = system_time() - start;
    renders = engine.Renders() - renders0;
    allocations = gAllocations.load() - allocations0;
    engine.Rates(&current, &max);
  }
  state.counters["max_rate"] = max;
  state.counters["current_rate"] = current;
  // Elapsed time is in microseconds: 240 frames in 2000000 give 120 per second.
  state.counters["rendered_fps"] =
      static_cast<double>(renders) * 1e6 / static_cast<double>(elapsed);
  // Allocations of every thread count, not just the renderer's: 600 of them over 240 frames give
  // 2.5. With no frame rendered, -1 avoids a division by zero.
  state.counters["allocs_per_frame"] =
      renders > 0 ? static_cast<double>(allocations) / static_cast<double>(renders) : -1;
  state.counters["resident_MB"] = ResidentMegabytes();
}
// Real time is reported because the benchmark's thread mostly sleeps and uses hardly any CPU time
// of its own.
BENCHMARK(BM_EngineAtFullSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinimizedDisplay(benchmark::State& state) {
  Engine engine(100);
  BWindow* window = DisplayWindow();
  DisplayDriver::Minimize(window, true);
  DisplayDriver::WaitForIdle(window);
  // A frame begun before the window was minimized can finish during this pause and so stays out of
  // the count.
  snooze(100000);
  float current = 0;
  float max = 0;
  int64 renders = 0;
  for (auto _ : state) {
    const int64 renders0 = engine.Renders();
    snooze(1000000);
    renders = engine.Renders() - renders0;
    engine.Rates(&current, &max);
  }
  DisplayDriver::Minimize(window, false);
  state.counters["renders"] = static_cast<double>(renders);
  // This is the rate the engine reports, set beside the renders counted, so generations going on
  // without drawing can be told from a stopped engine.
  state.counters["frames_per_s"] = current;
}
BENCHMARK(BM_MinimizedDisplay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the program costs at the default speed, shown and minimised: the
// hidden display is not drawn on, and its generations keep the pace the
// shown one had.
void CpuAtDefaultSpeed(benchmark::State& state, bool minimized) {
  Engine engine(50);
  BWindow* window = DisplayWindow();
  snooze(500000);  // the rings fill with shown frames
  if (minimized) {
    DisplayDriver::Minimize(window, true);
    DisplayDriver::WaitForIdle(window);
  }
  snooze(200000);
  double percent = 0;
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const bigtime_t start = system_time();
    snooze(2000000);
    // CPU seconds over elapsed microseconds, as a percentage: 0.5 s used in 2000000 gives 0.5 *
    // 1e8 / 2000000 = 25. Several busy threads can take it above 100.
    percent = (ProcessCpuSeconds() - cpu0) * 1e8 / static_cast<double>(system_time() - start);
  }
  if (minimized) DisplayDriver::Minimize(window, false);
  state.counters["cpu_percent"] = percent;
}

void BM_CpuShownAtDefaultSpeed(benchmark::State& state) { CpuAtDefaultSpeed(state, false); }
BENCHMARK(BM_CpuShownAtDefaultSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuMinimizedAtDefaultSpeed(benchmark::State& state) { CpuAtDefaultSpeed(state, true); }
BENCHMARK(BM_CpuMinimizedAtDefaultSpeed)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The display must be up before a benchmark builds an Engine, so a failure ends the program
  // here.
  if (DisplayDriver::StartHeadless() != B_OK) {
    std::fprintf(stderr, "display_bench: the screenless display did not start\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
