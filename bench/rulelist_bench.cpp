// A rule-list window's list: a document of 1000 rules loaded into it and
// drawn, and one scroll step of the 1000-row list redrawn. The list sits in
// its scroll view in a window of the rule-list size on the screenless
// display; drawing happens under the window's lock, as its thread does it.
#include "core/RuleListLines.h"
#include "interface/ScrollBar.h"
#include "interface/ScrollView.h"
#include "interface/Window.h"
#include "rulelist/RuleListView.h"
#include "support/Autolock.h"
#include "support/DataIO.h"
#include "testing/DisplayDriver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ThousandRules() {
  BString text(RuleListView::DATA_HEADER);
  text << '\n';
  for (int i = 0; i < 1000; i++) {
    std::string name = "rule " + std::to_string(i);
    name += std::string(63 - name.size(), 'x');
    WriteRule(&text, static_cast<uint32>(0x1FFF1FFF - i * 7919), name.c_str());
  }
  return text.String();
}

struct ListWindow {
  BWindow* window = nullptr;
  RuleListView* list = nullptr;

  ListWindow() {
    DisplayDriver::StartHeadless();
    window = new BWindow(BRect(540, 200, 740, 600), "rule list", B_DOCUMENT_WINDOW, 0);
    list = new RuleListView(BRect(0, 20, 200 - B_V_SCROLL_BAR_WIDTH, 400));
    window->AddChild(new BScrollView("rule list scroller", list, B_FOLLOW_ALL_SIDES, 0, false, true,
                                     B_FANCY_BORDER));
    window->Show();
    DisplayDriver::WaitForIdle(window);
  }
};

ListWindow& TheWindow() {
  static ListWindow* window = new ListWindow();
  return *window;
}

void BM_LoadThousandRulesAndDraw(benchmark::State& state) {
  ListWindow& w = TheWindow();
  const std::string document = ThousandRules();
  for (auto _ : state) {
    BAutolock lock(w.window);
    BMemoryIO source(document.data(), document.size());
    if (w.list->LoadRules(&source) != B_OK || w.list->CountItems() != 1000)
      state.SkipWithError("the document did not load");
    w.list->ScrollTo(BPoint(0, 0));
    w.list->Draw(w.list->Bounds());
  }
}
BENCHMARK(BM_LoadThousandRulesAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStepOfThousandRows(benchmark::State& state) {
  ListWindow& w = TheWindow();
  const std::string document = ThousandRules();
  float step = 0;
  {
    BAutolock lock(w.window);
    BMemoryIO source(document.data(), document.size());
    w.list->LoadRules(&source);
    step = w.list->ItemFrame(0).Height() + 1;
    w.list->ScrollTo(BPoint(0, step * 400));
  }
  int64 n = 0;
  for (auto _ : state) {
    BAutolock lock(w.window);
    w.list->ScrollBy(0, (n++ & 1) != 0 ? -step : step);
    w.list->Draw(w.list->Bounds());
  }
}
BENCHMARK(BM_ScrollStepOfThousandRows)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
