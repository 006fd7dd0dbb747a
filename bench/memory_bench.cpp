// The whole program's resident memory on the screenless display: at start,
// and after the open panel and Import Pattern's panel have each been used
// twice on a folder of 400 files (every type found, then cancelled).
#include "ProcessThreads.h"
#include "ProcessUsage.h"
#include "RunningProgram.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "interface/Button.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "kernel/OS.h"
#include "storage/FilePanel.h"
#include "storage/private/FilePanelWindow.h"
#include "testing/DisplayDriver.h"
#include "ui/LifeApplication.h"
#include "ui/LifeControlWindow.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int kFiles = 400;

RunningProgram* gProgram = nullptr;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Rule texts, with every tenth a small PNG.
struct Folder {
  Folder() {
    char pattern[] = "/tmp/combrix-memory-bench-XXXXXX";
    path = mkdtemp(pattern);
    static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0";
    for (int i = 0; i < kFiles; i++) {
      char name[32];
      std::snprintf(name, sizeof name, "/rules-%03d%s", i, i % 10 == 0 ? ".png" : ".rules");
      std::ofstream file(path + name, std::ios::binary);
      if (i % 10 == 0)
        file.write(kPng, sizeof kPng - 1);
      else
        file << "%Combrix vers.1.0\nlife " << i << "\ta3456 A2B2C2\n";
    }
  }
  ~Folder() { nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }
  std::string path;
};

// Chooses a File menu item of "Controler", as a click on it would.
void ChooseFileItem(const char* label) {
  BWindow* control = gProgram->ControlWindow();
  if (!control->Lock()) return;
  if (BMenuItem* item = control->KeyMenuBar()->FindItem(label)) item->Invoke();
  control->Unlock();
}

// Waits for the panel `find` gives to show, sends it to the folder, waits
// until every type there is known and presses Cancel.
bool UsePanel(const std::function<BFilePanel*()>& find, const std::string& folder) {
  BFilePanel* panel = nullptr;
  for (int tries = 0; tries < 20000 && panel == nullptr; tries++) {
    if (be_app->Lock()) {
      panel = find();
      if (panel != nullptr && !panel->IsShowing()) panel = nullptr;
      be_app->Unlock();
    }
    if (panel == nullptr) snooze(500);
  }
  if (panel == nullptr) return false;
  auto* window = static_cast<FilePanelWindow*>(panel->Window());
  panel->SetPanelDirectory(folder.c_str());
  DisplayDriver::WaitForIdle(window);
  // Each folder's listing starts the type finders afresh.
  for (bool done = false; !done; snooze(500)) {
    if (!window->Lock()) return false;
    done = window->DirectoryPath() == folder && window->PendingTypes() == 0;
    window->Unlock();
  }
  if (!window->Lock()) return false;
  if (auto* cancel = dynamic_cast<BButton*>(window->FindView("cancel"))) cancel->Invoke();
  window->Unlock();
  // Gone (the open panel goes with its cancel) or hidden for the next use.
  for (bool settled = false; !settled; snooze(500)) {
    if (!be_app->Lock()) return false;
    BFilePanel* now = find();
    settled = now != panel || !now->IsShowing();
    be_app->Unlock();
  }
  return true;
}

void BM_ResidentMemoryAtStart(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(StatusMegabytes("VmRSS"));
  state.counters["resident_MB"] = StatusMegabytes("VmRSS");
  state.counters["threads"] = CountThreads();
}
BENCHMARK(BM_ResidentMemoryAtStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryAfterPanels(benchmark::State& state) {
  Folder folder;
  LifeApplication* application = gProgram->Application();
  LifeControlWindow* control = gProgram->ControlWindow();
  for (auto _ : state) {
    for (int round = 0; round < 2; round++) {
      ChooseFileItem("Open");
      if (!UsePanel([&] { return application->OpenPanel(); }, folder.path)) {
        state.SkipWithError("the open panel did not show");
        return;
      }
      ChooseFileItem("Import Pattern...");
      if (!UsePanel([&] { return control->ImportPanel(); }, folder.path)) {
        state.SkipWithError("Import Pattern's panel did not show");
        return;
      }
    }
  }
  snooze(500000);  // what the panels leave behind settles
  state.counters["resident_MB"] = StatusMegabytes("VmRSS");
  state.counters["peak_resident_MB"] = StatusMegabytes("VmHWM");
  state.counters["threads"] = CountThreads();
}
BENCHMARK(BM_ResidentMemoryAfterPanels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunningProgram::BenchmarkMain(argc, argv, "memory_bench", COMBRIX_SHEET_DIR, &gProgram);
}
