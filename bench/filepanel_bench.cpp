// The open panel showing a folder of 10,000 files: how soon the rows are
// listed and drawn, how soon every type is known and filtered, and how
// long a key press waits for the window meanwhile.
#include "app/Message.h"
#include "app/Messenger.h"
#include "storage/FilePanel.h"
#include "storage/Node.h"
#include "storage/NodeInfo.h"
#include "storage/private/FilePanelWindow.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kFiles = 10000;

// Text passes, as in the program's open panel; folders and links too.
class TextFilter : public BRefFilter {
 public:
  bool Filter(const entry_ref*, BNode* node, struct stat*, const char* type) override {
    return node->IsDirectory() || node->IsSymLink() || std::strncmp(type, "text", 4) == 0;
  }
};

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// A folder of text files with every tenth a small PNG, and an empty one.
struct Folders {
  Folders() {
    char pattern[] = "/tmp/combrix-panel-bench-XXXXXX";
    root = mkdtemp(pattern);
    big = root + "/big";
    empty = root + "/empty";
    mkdir(big.c_str(), 0755);
    mkdir(empty.c_str(), 0755);
    static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0";
    for (int i = 0; i < kFiles; i++) {
      char name[32];
      std::snprintf(name, sizeof name, "/rules-%05d%s", i, i % 10 == 0 ? ".png" : ".txt");
      const int fd = open((big + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (i % 10 == 0) {
        (void)!write(fd, kPng, sizeof kPng - 1);
      } else {
        const std::string text = "#Combrix rule list\nrule " + std::to_string(i) + "\n";
        (void)!write(fd, text.data(), text.size());
      }
      close(fd);
    }
  }
  ~Folders() { nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }
  std::string root, big, empty;
};

struct Panel {
  Panel() : folders(), panel(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr, &filter) {
    panel.SetPanelDirectory(folders.empty.c_str());
    panel.Show();
    DisplayDriver::WaitForIdle(panel.Window());
  }
  FilePanelWindow* Window() { return static_cast<FilePanelWindow*>(panel.Window()); }
  int32 Pending() {
    Window()->Lock();
    const int32 pending = Window()->PendingTypes();
    Window()->Unlock();
    return pending;
  }
  size_t Rows() {
    Window()->Lock();
    const size_t rows = Window()->RowNames().size();
    Window()->Unlock();
    return rows;
  }
  void Go(const std::string& path) { panel.SetPanelDirectory(path.c_str()); }

  Folders folders;
  TextFilter filter;
  BFilePanel panel;
};

Panel* gPanel = nullptr;

Panel& ThePanel() {
  if (gPanel == nullptr) gPanel = new Panel;
  return *gPanel;
}

// A message to the window and its answer: returns once the window has
// handled everything queued before it, the redraw of the new rows included.
void Probe(Panel& p) {
  BMessage ping('ping');
  BMessage reply;
  BMessenger(p.Window()).SendMessage(&ping, &reply);
}

void WaitForTypes(Panel& p) {
  while (p.Pending() > 0)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

// Each round starts from the empty folder, shown and quiet, off the clock;
// the clock runs from asking for the big one.
void GoToBigFolder(benchmark::State& state, Panel& p) {
  state.PauseTiming();
  p.Go(p.folders.empty);
  DisplayDriver::WaitForIdle(p.Window());
  state.ResumeTiming();
  p.Go(p.folders.big);
}

// From asking for the folder until its rows are drawn.
void BM_ListTenThousandFiles(benchmark::State& state) {
  Panel& p = ThePanel();
  for (auto _ : state) {
    GoToBigFolder(state, p);
    Probe(p);
    state.PauseTiming();
    WaitForTypes(p);  // the next round starts quiet
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(p.Rows());
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

// From asking for the folder until every type is known and filtered. The
// window is sent a message after another all the while; the longest wait
// for an answer is reported.
void BM_EveryTypeKnown(benchmark::State& state) {
  Panel& p = ThePanel();
  double longestAnswer = 0;
  for (auto _ : state) {
    GoToBigFolder(state, p);
    while (p.Pending() > 0) {
      const auto start = std::chrono::steady_clock::now();
      Probe(p);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      longestAnswer = std::max(longestAnswer, took.count());
    }
  }
  state.counters["rows"] = static_cast<double>(p.Rows());
  state.counters["longest_answer_ms"] = longestAnswer;
}
BENCHMARK(BM_EveryTypeKnown)->Unit(benchmark::kMillisecond)->Iterations(5);

// libmagic's own part: the type of one small text file.
void BM_GuessOneType(benchmark::State& state) {
  Panel& p = ThePanel();
  const std::string path = p.folders.big + "/rules-00001.txt";
  char type[B_MIME_TYPE_LENGTH];
  for (auto _ : state)
    benchmark::DoNotOptimize(BNodeInfo::GuessType(path.c_str(), type));
}
BENCHMARK(BM_GuessOneType)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  DisplayDriver::StartHeadless();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gPanel;  // and the folders with it
  return 0;
}
