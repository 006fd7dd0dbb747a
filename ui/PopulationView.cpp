/*
 * Keeps a run of counts whose index is the distance from the generation fFirst, and draws it
 * squeezed or stretched to the view's width. Append extends the run and drops the oldest entries,
 * moving fFirst along; -1 stands for a generation with no count and is left out of the drawing,
 * the CSV and the status text. Draw and Describe both map pixel columns through ColumnRange, so
 * the text under the pointer matches what is plotted. A change to the data, scale or size redraws
 * the whole view.
 */
#include "ui/PopulationView.h"

#include "core/PopulationHistory.h"
#include "interface/StringView.h"

#include <algorithm>
#include <cmath>

namespace {

const rgb_color kBackground = {255, 255, 255, 255};
const rgb_color kLine = {20, 60, 160, 255};
const rgb_color kMarkColor = {220, 120, 0, 255};
const rgb_color kAxis = {150, 150, 150, 255};
constexpr float kMargin = 4;
constexpr float kLabelRoom = 16;  // above and below the plot, for its labels

}  // namespace

PopulationView::PopulationView(BRect frame, BStringView* status)
    : BView(frame, "population plot", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS), fStatus(status) {
  SetViewColor(kBackground);
}

void PopulationView::Append(int64 first, const std::vector<int64>& counts) {
  if (counts.empty()) return;
  if (fCounts.empty()) fFirst = first;
  // A gap between the last count kept and the new ones is a gap in the plot.
  while (fFirst + static_cast<int64>(fCounts.size()) < first)
    fCounts.push_back(-1);
  // How many of the new counts are already kept: with 1 to 5 kept and four counts from 4 on, skip
  // is 2 and only 6 and 7 are added.
  const int64 skip = fFirst + static_cast<int64>(fCounts.size()) - first;
  for (size_t i = static_cast<size_t>(std::max<int64>(skip, 0)); i < counts.size(); i++)
    fCounts.push_back(counts[i]);
  while (static_cast<int64>(fCounts.size()) > PopulationHistory::kCapacity) {
    fCounts.pop_front();
    fFirst++;
  }
  // Marks are in ascending order, so the outdated ones are at the front.
  while (!fMarks.empty() && fMarks.front() < fFirst)
    fMarks.pop_front();
  Invalidate();
}

void PopulationView::AddMark(int64 generation, int32) {
  // Ignores a mark at or before the last one, which keeps the order and lets the same mark be
  // handed in twice.
  if (!fMarks.empty() && fMarks.back() >= generation) return;
  fMarks.push_back(generation);
  Invalidate();
}

void PopulationView::SetScale(Scale scale) {
  fScale = scale;
  Invalidate();
}

std::string PopulationView::Csv() const {
  std::string text = "generation,live cells\n";
  for (size_t i = 0; i < fCounts.size(); i++)
    if (fCounts[i] >= 0)
      text +=
          std::to_string(fFirst + static_cast<int64>(i)) + "," + std::to_string(fCounts[i]) + "\n";
  return text;
}

// With 584 counts on 292 usable pixels each column holds two, so x = 7 is column 3 and gives [6,
// 8). With fewer counts than pixels, neighbouring columns share one, since a column takes at least
// one. A column beside the plot is clamped to an empty range.
void PopulationView::ColumnRange(int32 x, int64* from, int64* to) const {
  const float width = std::max(Bounds().Width() + 1 - 2 * kMargin, 1.0f);
  const double per = static_cast<double>(fCounts.size()) / width;
  const int64 column = x - static_cast<int64>(kMargin);
  *from = static_cast<int64>(std::floor(column * per));
  *to = std::max(static_cast<int64>(std::floor((column + 1) * per)), *from + 1);
  *from = std::clamp<int64>(*from, 0, static_cast<int64>(fCounts.size()));
  *to = std::clamp<int64>(*to, 0, static_cast<int64>(fCounts.size()));
}

int64 PopulationView::Top() const {
  // Starts at 1 so that a field with all counts 0 does not make YFor divide by zero.
  int64 top = 1;
  for (const int64 count : fCounts)
    top = std::max(top, count);
  return top;
}

float PopulationView::YFor(int64 count, int64 top) const {
  const float height = Bounds().Height() - 2 * kMargin - 2 * kLabelRoom;
  double part = 0;
  // The +1 puts a count of 0 on the baseline instead of at minus infinity: with top 99, a count of
  // 9 lies halfway up, log 10 / log 100.
  if (fScale == kLogarithmic)
    part = std::log10(static_cast<double>(count) + 1) / std::log10(static_cast<double>(top) + 1);
  else
    part = static_cast<double>(count) / static_cast<double>(top);
  return Bounds().bottom - kMargin - kLabelRoom - static_cast<float>(part * height);
}

void PopulationView::Draw(BRect) {
  const BRect bounds = Bounds();
  SetHighColor(kBackground);
  FillRect(bounds);
  SetHighColor(kAxis);
  StrokeLine(BPoint(kMargin, bounds.bottom - kMargin),
             BPoint(bounds.right - kMargin, bounds.bottom - kMargin));
  if (fCounts.empty()) return;
  const int64 top = Top();
  // Each pixel column shows the least and the most of its generations, so
  // that nothing a column holds is hidden, however long the series.
  SetHighColor(kLine);
  for (int32 x = static_cast<int32>(kMargin); x <= bounds.right - kMargin; x++) {
    int64 from = 0;
    int64 to = 0;
    ColumnRange(x, &from, &to);
    int64 least = -1;
    int64 most = -1;
    for (int64 i = from; i < to; i++) {
      const int64 count = fCounts[static_cast<size_t>(i)];
      if (count < 0) continue;
      least = least < 0 ? count : std::min(least, count);
      most = std::max(most, count);
    }
    if (most < 0) continue;
    StrokeLine(BPoint(x, YFor(least, top)), BPoint(x, YFor(most, top)));
  }
  // The scale's top and the generations the plot spans.
  SetHighColor(kAxis);
  DrawString(std::to_string(top).c_str(), BPoint(kMargin + 2, bounds.top + kMargin + 11));
  const std::string span = "generations " + std::to_string(fFirst) + " to " +
                           std::to_string(fFirst + static_cast<int64>(fCounts.size()) - 1);
  DrawString(span.c_str(), BPoint(kMargin + 2, bounds.bottom - kMargin - 3));
  SetHighColor(kMarkColor);
  const float width = std::max(bounds.Width() + 1 - 2 * kMargin, 1.0f);
  for (const int64 mark : fMarks) {
    const float x = kMargin + std::floor(static_cast<float>(mark - fFirst) * width /
                                         static_cast<float>(fCounts.size()));
    StrokeLine(BPoint(x, bounds.top + kMargin), BPoint(x, bounds.bottom - kMargin));
  }
}

std::string PopulationView::Describe(float x) const {
  int64 from = 0;
  int64 to = 0;
  ColumnRange(static_cast<int32>(x), &from, &to);
  if (from >= to) return "";
  // Names the first generation of the column only, even where it holds several.
  const int64 count = fCounts[static_cast<size_t>(from)];
  if (count < 0) return "";
  return "Generation " + std::to_string(fFirst + from) + ": " + std::to_string(count) +
         (count == 1 ? " live cell" : " live cells");
}

void PopulationView::MouseMoved(BPoint where, uint32 transit, const BMessage*) {
  if (fStatus == nullptr) return;
  fStatus->SetText(transit == B_EXITED_VIEW ? "" : Describe(where.x).c_str());
}

// A new width changes which generations each column holds, so redrawing only the uncovered strip
// would leave a stale plot.
void PopulationView::FrameResized(float, float) { Invalidate(); }
