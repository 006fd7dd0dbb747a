// The number of live cells of the field, generation by generation, over the
// last kCapacity generations, and the generations at which the user changed
// the field by hand (Randomize, an import, a new rule, an edit). Counted
// only while recording is on: a popcount of the field per generation.
// Not safe for concurrent use: the daemon's lock guards it.
#pragma once

#include "support/SupportDefs.h"

#include <deque>
#include <vector>

class Combrix;

class PopulationHistory {
 public:
  static constexpr int64 kCapacity = 100000;

  enum MarkKind : int32 { kRandomized = 1, kImported = 2, kNewRule = 3, kEdited = 4 };
  struct Mark {
    int64 generation;
    int32 kind;
  };

  void SetRecording(bool recording);
  bool Recording() const { return fRecording; }

  // After each generation of the field: counts it while recording.
  void Generated(const Combrix& field);
  // The user changed the field by hand just now.
  void MarkChange(MarkKind kind);

  // The generations counted since the field began.
  int64 Generation() const { return fGeneration; }
  // The counts of the generations after `after` that are still kept, the
  // first of them numbered `*first`; a gap where recording was off holds
  // -1.
  void CountsSince(int64 after, int64* first, std::vector<int64>* counts) const;
  const std::deque<Mark>& Marks() const { return fMarks; }

 private:
  bool fRecording = false;
  int64 fGeneration = 0;
  int64 fFirst = 1;           // the generation of fCounts.front()
  std::deque<int64> fCounts;  // one per generation from fFirst on
  std::deque<Mark> fMarks;
};
