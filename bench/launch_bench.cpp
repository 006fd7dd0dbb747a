// A later start handing one file to the running application: the helper
// process is started, finds the running one, hands its file over and exits,
// and the running one's RefsReceived has run. Everything from the fork to
// the hook counts, the new process's own start included.
#include "LaunchTestSupport.h"
#include "StorageTestSupport.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

class CountingApp : public BApplication {
 public:
  CountingApp() : BApplication(ltest::kSignature, B_SINGLE_LAUNCH | B_ARGV_AS_REFS) {}
  void RefsReceived(BMessage*) override {
    std::lock_guard<std::mutex> lock(fLock);
    fCount++;
    fChanged.notify_all();
  }
  void WaitFor(int64 count) {
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait(lock, [&] { return fCount >= count; });
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  int64 fCount = 0;
};

void BM_SecondStartHandsAFileOver(benchmark::State& state) {
  stest::TempDir runtime;
  stest::TempDir work;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  CountingApp* app = nullptr;
  std::mutex made;
  std::condition_variable madeChanged;
  std::thread runner([&] {
    auto* built = new CountingApp;
    {
      std::lock_guard<std::mutex> lock(made);
      app = built;
    }
    madeChanged.notify_all();
    built->Run();
    delete built;
  });
  {
    std::unique_lock<std::mutex> lock(made);
    madeChanged.wait(lock, [&] { return app != nullptr; });
  }
  int64 handed = 0;
  for (auto _ : state) {
    const ltest::Started started = ltest::StartHelper(work.Path(), {"list.rules"});
    if (started.status != 0) {
      state.SkipWithError(started.errors.c_str());
      break;
    }
    app->WaitFor(++handed);
  }
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  runner.join();
}
BENCHMARK(BM_SecondStartHandsAFileOver)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
