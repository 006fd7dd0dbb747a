// The whole program on the screenless display: how long a click on the rule
// diagram takes to reach the field with the engine at full speed, what a
// full redraw of each control window costs, what the program costs when
// paused in step mode, a paste of a whole field from the clipboard, and the
// memory it holds with every window open.
#include "ProcessUsage.h"
#include "RunningProgram.h"

#include "app/Handler.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "core/EngineProtocol.h"
#include "core/PopulationHistory.h"
#include "interface/View.h"
#include "interface/Window.h"
#include "kernel/OS.h"
#include "testing/DisplayDriver.h"
#include "ui/ControlProtocol.h"
#include "ui/FieldEditing.h"
#include "ui/LifeControlWindow.h"
#include "ui/NeighboursView.h"
#include "ui/NeighboursWindow.h"
#include "ui/PopulationView.h"
#include "ui/PopulationWindow.h"
#include "ui/RuleControlWindow.h"
#include "ui/ThumbnailRunner.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace ep = engine_protocol;

RunningProgram* gProgram = nullptr;

// Bit 19 of the rule word: the bottom row's fourth cell of the diagram.
const BPoint kBit19Cell(3 * 32 + 16, 32 + 16);

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return -1;
  std::sort(samples.begin(), samples.end());
  const double rank = fraction * static_cast<double>(samples.size());
  const size_t index = std::min(samples.size() - 1, static_cast<size_t>(rank));
  return samples[index];
}

void SetSpeed(int32 speed) {
  BMessage pace(ep::kSetSpeed);
  pace.AddInt32(ep::kSpeedField, speed);
  gProgram->Engine().SendMessage(&pace);
  gProgram->Sync();
}

void BM_ClickToInstalledRule(benchmark::State& state) {
  BMessage go(ep::kGo);
  gProgram->Engine().SendMessage(&go);
  SetSpeed(100);
  BWindow* rule = gProgram->RuleWindow();
  std::vector<double> samples;
  for (auto _ : state) {
    const uint32 expected = gProgram->FieldRule() ^ (1u << 19);
    const auto start = std::chrono::steady_clock::now();
    DisplayDriver::Click(rule, kBit19Cell);
    while (gProgram->FieldRule() != expected)
      std::this_thread::yield();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e3);
    // Lets the window settle, so that each click starts from quiet.
    DisplayDriver::WaitForIdle(rule);
  }
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["p99_ms"] = Percentile(samples, 0.99);
  state.counters["max_ms"] = Percentile(samples, 1.0);
}
BENCHMARK(BM_ClickToInstalledRule)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

const uint32 kRedraw = 'bRdr';

// Lives in the window and redraws it on request, on the window's own thread
// (the only one whose UpdateIfNeeded draws): Invalidate on every view, then
// UpdateIfNeeded, under the window's lock as dispatching holds it. Replies
// with the time the redraw took.
class RedrawProbe : public BHandler {
 public:
  RedrawProbe() : BHandler("redraw probe") {}
  void MessageReceived(BMessage* message) override {
    if (message->what != kRedraw) {
      BHandler::MessageReceived(message);
      return;
    }
    BWindow* window = Looper() != nullptr ? dynamic_cast<BWindow*>(Looper()) : nullptr;
    BMessage reply(kRedraw);
    if (window != nullptr) {
      const auto start = std::chrono::steady_clock::now();
      for (int32 i = 0; i < window->CountChildren(); i++)
        window->ChildAt(i)->Invalidate();
      window->UpdateIfNeeded();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      reply.AddDouble("seconds", seconds);
    }
    message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
  }
};

void RedrawWindow(benchmark::State& state, BWindow* window) {
  BMessage step(ep::kStep);
  gProgram->Engine().SendMessage(&step);
  gProgram->Sync();
  DisplayDriver::WaitForIdle(window);
  RedrawProbe probe;
  if (!window->Lock()) {
    state.SkipWithError("the window is gone");
    return;
  }
  window->AddHandler(&probe);
  window->Unlock();
  BMessenger messenger(&probe, window);
  const int64 presents0 = DisplayDriver::PresentCount(window);
  for (auto _ : state) {
    BMessage reply;
    double seconds = -1;
    if (messenger.SendMessage(kRedraw, &reply) != B_OK ||
        reply.FindDouble("seconds", &seconds) != B_OK) {
      state.SkipWithError("the window did not redraw");
      break;
    }
    state.SetIterationTime(seconds);
  }
  DisplayDriver::WaitForIdle(window);
  if (window->Lock()) {
    const BRect bounds = window->Bounds();
    window->RemoveHandler(&probe);
    window->Unlock();
    state.counters["width"] = bounds.Width() + 1;
    state.counters["height"] = bounds.Height() + 1;
  }
  state.counters["presents"] = static_cast<double>(DisplayDriver::PresentCount(window) - presents0);
}

void BM_RedrawRuleWindow(benchmark::State& state) { RedrawWindow(state, gProgram->RuleWindow()); }
BENCHMARK(BM_RedrawRuleWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RedrawControlWindow(benchmark::State& state) {
  RedrawWindow(state, gProgram->ControlWindow());
}
BENCHMARK(BM_RedrawControlWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Enlarged to its zoom limits, the control window shows its colour panel too.
void BM_RedrawControlWindowEnlarged(benchmark::State& state) {
  BWindow* window = gProgram->ControlWindow();
  DisplayDriver::Resize(window, 262, 262);
  DisplayDriver::WaitForIdle(window);
  RedrawWindow(state, window);
}
BENCHMARK(BM_RedrawControlWindowEnlarged)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The population window with a full series of 100,000 generations.
void BM_RedrawPopulationWindow(benchmark::State& state) {
  PopulationWindow* window = new PopulationWindow(BRect(560, 420, 959, 659), gProgram->Engine());
  window->Show();
  DisplayDriver::WaitForIdle(window);
  std::vector<int64> counts(PopulationHistory::kCapacity);
  std::mt19937 random(3);
  for (size_t i = 0; i < counts.size(); i++)
    counts[i] = 60000 + static_cast<int64>(random() % 20000) + static_cast<int64>(i / 10);
  if (window->Lock()) {
    window->Plot()->Append(1, counts);
    window->Unlock();
  }
  RedrawWindow(state, window);
  if (window->Lock()) window->Quit();
}
BENCHMARK(BM_RedrawPopulationWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Edit > Paste of a random 512 x 512 field as RLE from the desktop's
// clipboard: from the menu's message to the cells in the field, read from
// the clipboard, parsed and placed, with the engine paused.
void BM_PasteFromClipboard(benchmark::State& state) {
  std::mt19937 random(7);
  std::string file = "x = 512, y = 512, rule = B2o/S2m34H\n";
  for (int32 row = 0; row < 512; row++) {
    for (int32 run = 0; run < 512;) {
      const int32 length = std::min(512 - run, 1 + static_cast<int32>(random() % 3));
      file += std::to_string(length) + ((run / 2) % 2 == 0 ? "o" : "b");
      run += length;
      if (run % 64 < 3) file += "\n";
    }
    file += "$";
  }
  file += "!\n";
  DisplayDriver::SetDesktopClipboard(file);
  BMessage step(ep::kStep);
  gProgram->Engine().SendMessage(&step);
  BWindow* control = gProgram->ControlWindow();
  BMessenger editing;
  if (control->Lock()) {
    for (int32 i = 0; i < control->CountHandlers(); i++)
      if (std::string(control->HandlerAt(i)->Name()) == "FieldEditing")
        editing = BMessenger(control->HandlerAt(i));
    control->Unlock();
  }
  if (!editing.IsValid()) {
    state.SkipWithError("no Edit menu handler in Controler");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    editing.SendMessage(control_protocol::kEditPaste);
    // The window sends the text on before it idles; the engine answers the
    // sync only after the paste before it.
    DisplayDriver::WaitForIdle(control);
    gProgram->Sync();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e3);
    DisplayDriver::WaitForIdle(control);  // the answer, before the next round
  }
  if (gProgram->FieldRule() != ParseRuleText("B2o/S2m34H").rule)
    state.SkipWithError("the paste did not take its rule");
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["rle_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PasteFromClipboard)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main field's generations per second over one second.
double GenerationRate() {
  const auto generation = [] {
    BMessage request(ep::kGetPopulation);
    request.AddInt64(ep::kGenerationField, INT64_MAX - 1);
    BMessage reply;
    gProgram->Engine().SendMessage(&request, &reply);
    int64 last = 0;
    reply.FindInt64(ep::kLastField, &last);
    return last;
  };
  const int64 before = generation();
  const bigtime_t start = system_time();
  snooze(1000000);
  return static_cast<double>(generation() - before) * 1e6 /
         static_cast<double>(system_time() - start);
}

// Play > Explore Neighbours: how soon all 26 thumbnails reach generation
// 1000, how many pictures a second the window then shows, and the main
// field's frame rate beside it, against the rate without the window.
void BM_NeighboursWindow(benchmark::State& state) {
  BMessage go(ep::kGo);
  gProgram->Engine().SendMessage(&go);
  SetSpeed(100);
  const double alone = GenerationRate();
  double burst = 0;
  double pictures = 0;
  double beside = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    NeighboursWindow* window =
        new NeighboursWindow(BPoint(40, 160), gProgram->Engine(), BMessenger());
    window->Show();
    const ThumbnailRunner* runner = nullptr;
    if (window->Lock()) {
      runner = window->Thumbnails()->Runner();
      window->Unlock();
    }
    for (int32 i = 0; runner != nullptr && i < runner->Count(); i++) {
      int64 made = 0;
      while (made < ThumbnailRunner::kBurst) {
        runner->With(i, [&](const Combrix&, int64 generation) { made = generation; });
        if (made < ThumbnailRunner::kBurst) std::this_thread::yield();
      }
    }
    burst = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64 presents = DisplayDriver::PresentCount(window);
    snooze(2000000);
    pictures = static_cast<double>(DisplayDriver::PresentCount(window) - presents) / 2.0;
    beside = GenerationRate();
    if (window->Lock()) window->Quit();
  }
  state.counters["burst_to_1000_s"] = burst;
  state.counters["pictures_per_s"] = pictures;
  state.counters["main_gens_per_s_alone"] = alone;
  state.counters["main_gens_per_s_beside"] = beside;
  BMessage step(ep::kStep);
  gProgram->Engine().SendMessage(&step);
  SetSpeed(50);
}
BENCHMARK(BM_NeighboursWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// CPU time (user + system) of each thread of the process, in seconds.
std::map<std::string, double> ThreadTimes() {
  std::map<std::string, double> times;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return times;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = text.substr(open + 1, close - open - 1) + "#" + entry->d_name;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0;
    double stime = 0;
    for (int k = 3; k <= 15 && rest >> field; k++) {
      if (k == 14) utime = std::stod(field);
      if (k == 15) stime = std::stod(field);
    }
    times[name] = (utime + stime) / tick;
  }
  closedir(tasks);
  return times;
}

// The program paused in step mode, nobody touching it, for 10 s.
void BM_IdleInStepMode(benchmark::State& state) {
  BMessage step(ep::kStep);
  gProgram->Engine().SendMessage(&step);
  gProgram->Sync();
  DisplayDriver::WaitForIdle(gProgram->ControlWindow());
  DisplayDriver::WaitForIdle(gProgram->RuleWindow());
  snooze(500000);
  double percent = 0;
  std::string busiest;
  for (auto _ : state) {
    const auto before = ThreadTimes();
    const double cpu0 = ProcessCpuSeconds();
    const bigtime_t start = system_time();
    snooze(10000000);
    const double wall = static_cast<double>(system_time() - start) * 1e-6;
    percent = (ProcessCpuSeconds() - cpu0) / wall * 100;
    double most = -1;
    for (const auto& [name, seconds] : ThreadTimes()) {
      auto was = before.find(name);
      const double used = seconds - (was != before.end() ? was->second : 0);
      if (used > most) {
        most = used;
        busiest = name + " " + std::to_string(used / wall * 100) + "%";
      }
    }
  }
  state.counters["cpu_percent"] = percent;
  state.SetLabel("busiest thread: " + busiest);
}
BENCHMARK(BM_IdleInStepMode)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Display, "Controler" enlarged and "Rule" all open, the engine running.
void BM_ResidentMemory(benchmark::State& state) {
  BMessage go(ep::kGo);
  gProgram->Engine().SendMessage(&go);
  gProgram->Sync();
  BWindow* control = gProgram->ControlWindow();
  DisplayDriver::Resize(control, 262, 262);
  DisplayDriver::WaitForIdle(control);
  snooze(1000000);
  for (auto _ : state)
    benchmark::DoNotOptimize(StatusMegabytes("VmRSS"));
  state.counters["resident_MB"] = StatusMegabytes("VmRSS");
  state.counters["peak_resident_MB"] = StatusMegabytes("VmHWM");
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunningProgram::BenchmarkMain(argc, argv, "ui_bench", COMBRIX_SHEET_DIR, &gProgram);
}
