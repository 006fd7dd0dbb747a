// A later start handing one file to the running application: the helper
// process is started, finds the running one, hands its file over and exits,
// and the running one's RefsReceived has run. Everything from the fork to
// the hook counts, the new process's own start included. Then the same
// through the program itself: a second Combrix is started with a rule list,
// and the clock stops when the running one shows that list's window, loaded
// and drawn.
#include "LaunchTestSupport.h"
#include "RunningProgram.h"
#include "StorageTestSupport.h"

#include "kernel/OS.h"
#include "rulelist/RuleListView.h"
#include "rulelist/RuleListWindow.h"
#include "support/Autolock.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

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

// Starts the program with `file` and returns its process; it is reaped
// later, out of the timing.
pid_t StartCombrix(const std::string& file) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("COMBRIX_DISPLAY", "headless", 1);
    execl(COMBRIX_PROGRAM, COMBRIX_PROGRAM, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The listed rule-list window other than `known`, once it is shown, has
// loaded its file (it is bound to it) and has drawn; null until then.
RuleListWindow* ShownList(const std::set<RuleListWindow*>& known) {
  RuleListWindow* fresh = nullptr;
  {
    BAutolock lock(RuleListWindow::window_list_lock);
    for (int32 i = 0; i < RuleListWindow::window_list.CountItems(); i++) {
      auto* w = static_cast<RuleListWindow*>(RuleListWindow::window_list.ItemAt(i));
      if (known.count(w) == 0) fresh = w;
    }
  }
  if (fresh == nullptr || fresh->LockWithTimeout(1000) != B_OK) return nullptr;
  const bool ready = !fresh->IsHidden() && fresh->IsBound() && fresh->ListView()->CountItems() == 3;
  fresh->Unlock();
  return ready && DisplayDriver::PresentCount(fresh) > 0 ? fresh : nullptr;
}

void BM_SecondStartOpensItsWindow(benchmark::State& state) {
  static const status_t display = DisplayDriver::StartHeadless();
  if (display != B_OK && display != B_ALREADY_RUNNING) {
    state.SkipWithError("the screenless display did not start");
    return;
  }
  stest::TempDir runtime;
  stest::TempDir work;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  const std::string file = work.Path() + "/three.rules";
  std::ofstream(file) << "%Combrix vers.1.0\none\ta3\ntwo\ta3456 A2B2C2\nthree\t A0\n";
  RunningProgram program;
  for (auto _ : state) {
    const pid_t child = StartCombrix(file);
    RuleListWindow* shown = nullptr;
    const bigtime_t limit = system_time() + 10000000;
    while ((shown = ShownList({})) == nullptr && system_time() < limit)
      snooze(100);
    state.PauseTiming();
    int status = -1;
    waitpid(child, &status, 0);
    if (shown == nullptr || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the second start did not open its window in the running program");
      break;
    }
    // The list is clean: it closes without a question.
    const BMessenger alive(shown);
    alive.SendMessage(B_QUIT_REQUESTED);
    while (alive.IsValid())
      snooze(100);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SecondStartOpensItsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
