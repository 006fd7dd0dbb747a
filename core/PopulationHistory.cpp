#include "core/PopulationHistory.h"

#include "core/Combrix.h"

#include <algorithm>

void PopulationHistory::SetRecording(bool recording) { fRecording = recording; }

void PopulationHistory::Generated(const Combrix& field) {
  fGeneration++;
  if (!fRecording) return;
  // Generations that went by unrecorded stay in the series as gaps.
  if (fCounts.empty()) fFirst = fGeneration;
  // Of a gap longer than what is kept only its end would stay.
  if (fGeneration - (fFirst + static_cast<int64>(fCounts.size())) > kCapacity) {
    fCounts.clear();
    fFirst = fGeneration - kCapacity;
  }
  while (fFirst + static_cast<int64>(fCounts.size()) < fGeneration)
    fCounts.push_back(-1);
  fCounts.push_back(field.CountLive());
  while (static_cast<int64>(fCounts.size()) > kCapacity) {
    fCounts.pop_front();
    fFirst++;
  }
  while (!fMarks.empty() && fMarks.front().generation < fFirst)
    fMarks.pop_front();
}

void PopulationHistory::MarkChange(MarkKind kind) {
  // The change shows in the next generation counted.
  fMarks.push_back(Mark{fGeneration + 1, kind});
  if (static_cast<int64>(fMarks.size()) > kCapacity) fMarks.pop_front();
}

void PopulationHistory::CountsSince(int64 after, int64* first, std::vector<int64>* counts) const {
  counts->clear();
  const int64 from = std::max(after + 1, fFirst);
  *first = from;
  const int64 last = fFirst + static_cast<int64>(fCounts.size());
  for (int64 g = from; g < last; g++)
    counts->push_back(fCounts[static_cast<size_t>(g - fFirst)]);
}
