// The display path of one frame: a 512 x 512 8-bit picture converted
// through the colour map into a window's framebuffer by DrawBitmap, from a
// thread that locks the window through a handler (as the simulation does),
// and presented by the display server (headless, which copies what was
// drawn to its screen). Counts heap allocations per frame, all threads.
#include "interface/Bitmap.h"
#include "interface/View.h"
#include "interface/Window.h"
#include "support/Autolock.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<int64> gAllocations{0};

}  // namespace

// Counting replacements of the global allocation functions; GCC cannot see
// that malloc and free pair up through them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) std::abort();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

class PictureView : public BView {
 public:
  explicit PictureView(BBitmap* bitmap)
      : BView(bitmap->Bounds().OffsetByCopy(-4, 0), "life view", B_FOLLOW_NONE, B_WILL_DRAW),
        fBitmap(bitmap) {
    SetViewColor(B_TRANSPARENT_COLOR);
  }
  void Draw(BRect update) override { DrawBitmap(fBitmap, update, update); }
  BBitmap* fBitmap;
};

struct Display {
  BBitmap bitmap{BRect(0, 0, 511, 511), B_CMAP8, false, true};
  BWindow* window = nullptr;
  PictureView* view = nullptr;
  BHandler* handle = new BHandler("LifeWindow locker");

  Display() {
    DisplayDriver::StartHeadless();
    auto* bits = static_cast<uint8*>(bitmap.Bits());
    for (int32 y = 0; y < 512; y++)
      for (int32 x = 0; x < 512; x++)
        bits[y * bitmap.BytesPerRow() + x] = static_cast<uint8>((x ^ y) % 255);
    window = new BWindow(BRect(20, 100, 527, 611), "life display", B_TITLED_WINDOW, 0);
    view = new PictureView(&bitmap);
    window->AddChild(view);
    {
      BAutolock lock(window);
      window->AddHandler(handle);
    }
    window->Show();
    DisplayDriver::WaitForIdle(window);
    DisplayDriver::WaitForPresent(window);
  }

  // One frame as the simulation's screen sync does it.
  void Frame(int64 n) {
    static_cast<uint8*>(bitmap.Bits())[n % (512 * 512)] ^= 1;
    if (!handle->LockLooper()) return;
    view->Draw(view->Bounds());
    handle->UnlockLooper();
  }
};

Display& TheDisplay() {
  static Display* display = new Display();
  return *display;
}

// The drawing thread's cost: it never waits for the screen.
void BM_ConvertFrame(benchmark::State& state) {
  Display& d = TheDisplay();
  int64 n = 0;
  int64 before = gAllocations.load();
  for (auto _ : state)
    d.Frame(n++);
  state.SetItemsProcessed(n);
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(n);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole path: each frame converted and then presented before the next.
void BM_ConvertAndPresentFrame(benchmark::State& state) {
  Display& d = TheDisplay();
  int64 n = 0;
  int64 before = gAllocations.load();
  for (auto _ : state) {
    int64 presented = DisplayDriver::PresentCount(d.window);
    d.Frame(n++);
    while (DisplayDriver::PresentCount(d.window) == presented)
      std::this_thread::yield();
  }
  state.SetItemsProcessed(n);
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(n);
}
BENCHMARK(BM_ConvertAndPresentFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
