// Drawing on the display: how long a point of a 100-point stroke takes from
// the mouse event to its cell showing in the display window's pixels,
// paused and with the engine running; and the memory and time of the undo
// history's 100 steps of a 512 x 512 field.
#include "RunningProgram.h"

#include "app/Message.h"
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "core/FieldHistory.h"
#include "display/DisplayTestSupport.h"
#include "kernel/OS.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

namespace ep = engine_protocol;

RunningProgram* gProgram = nullptr;

constexpr int32 kSide = 512;
constexpr int32 kPoints = 100;
constexpr float kHidden = 4;  // bitmap columns left of the window's content

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return -1;
  std::sort(samples.begin(), samples.end());
  const size_t index =
      std::min(samples.size() - 1, static_cast<size_t>(fraction * double(samples.size())));
  return samples[index];
}

void Send(BMessage message) {
  gProgram->Engine().SendMessage(&message);
  gProgram->Sync();
}

// An empty field under a rule that keeps every live cell and makes none,
// so that what is drawn stays while the engine runs.
void StillEmptyField(bool running) {
  Send(BMessage(running ? ep::kGo : ep::kStep));
  BMessage rule(ep::kSetRule);
  rule.AddInt32(ep::kRuleField, 0x1FFF);
  Send(rule);
  BMessage resize(ep::kResizeField);
  resize.AddInt16(ep::kWidthField, kSide);
  resize.AddInt16(ep::kHeightField, kSide);
  Send(resize);
  Send(BMessage(ep::kStep));  // paints the empty field
}

// Each iteration is one stroke of 100 points along a row of its own; each
// point is timed from its mouse event until its dot shows.
void BM_StrokePointToPicture(benchmark::State& state) {
  const bool running = state.range(0) != 0;
  if (running) {
    BMessage speed(ep::kSetSpeed);
    speed.AddInt32(ep::kSpeedField, 100);
    Send(speed);
  }
  StillEmptyField(running);
  BWindow* display = dtest::DisplayWindow();
  const uint32 dead = dtest::Rgb(DisplayDriver::PixelAt(display, BPoint(500, 500)));
  std::vector<double> samples;
  int32 row = 10;
  for (auto _ : state) {
    if (row >= kSide - 10) {
      StillEmptyField(running);
      row = 10;
    }
    const auto strokeStart = std::chrono::steady_clock::now();
    for (int32 i = 0; i < kPoints; i++) {
      const BPoint where(float(10 + 4 * i) - kHidden, float(row));
      const auto start = std::chrono::steady_clock::now();
      if (i == 0)
        DisplayDriver::MouseDown(display, where, B_PRIMARY_MOUSE_BUTTON);
      else
        DisplayDriver::MouseMoved(display, where, B_PRIMARY_MOUSE_BUTTON);
      while (dtest::Rgb(DisplayDriver::PixelAt(display, where)) == dead)
        std::this_thread::yield();
      samples.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
    }
    DisplayDriver::MouseUp(display, BPoint(float(10 + 4 * (kPoints - 1)) - kHidden, float(row)));
    DisplayDriver::WaitForIdle(display);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - strokeStart).count());
    row += 3;
  }
  state.counters["point_median_ms"] = Percentile(samples, 0.5);
  state.counters["point_p99_ms"] = Percentile(samples, 0.99);
  state.counters["point_max_ms"] = Percentile(samples, 1.0);
  Send(BMessage(ep::kStep));
}
BENCHMARK(BM_StrokePointToPicture)
    ->ArgName("running")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A full history: 100 steps of a 512 x 512 field, each one cell apart.
void BM_UndoHistoryOfHundredSteps(benchmark::State& state) {
  Combrix field;
  field.SetSize(kSide, kSide);
  field.Randomize();
  size_t bytes = 0;
  for (auto _ : state) {
    FieldHistory history;
    for (int32 i = 0; i < FieldHistory::kMaxSteps; i++) {
      history.Record(field);
      uint32* row = cell_rows::Row(field.GetBuffer(), kSide, 1);
      cell_rows::SetRange(row, i, i + 1, !cell_rows::IsAlive(row, i));
    }
    while (history.Undo(&field)) {
    }
    bytes = history.MemoryBytes();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["history_MB"] = double(bytes) / 1e6;
  state.counters["steps"] = FieldHistory::kMaxSteps;
}
BENCHMARK(BM_UndoHistoryOfHundredSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunningProgram::BenchmarkMain(argc, argv, "draw_bench", COMBRIX_SHEET_DIR, &gProgram);
}
