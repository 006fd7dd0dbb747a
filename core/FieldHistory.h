// The user's last changes to the cells, for Undo and Redo. Each step is a
// whole copy of the field's real rows, one bit per cell (32 KiB at
// 512 x 512), so a step costs the same whatever it changed, and undoing
// one is a copy. Undo and Redo trade the field for the copy that was kept:
// the steps on both sides together never exceed the limit.
//
// Whoever changes the cells on a user's behalf (a stroke, an import,
// Randomize, a paste ...) calls Record() with the field as it is just
// before the change. Generations record nothing.
#pragma once

#include "support/SupportDefs.h"

#include <deque>
#include <vector>

class Combrix;

class FieldHistory {
 public:
  static constexpr int32 kMaxSteps = 100;

  explicit FieldHistory(int32 maxSteps = kMaxSteps);

  // Keeps the field as it is as the newest step, forgets what was undone,
  // and drops the oldest step beyond the limit. A field that is not ready
  // records nothing.
  void Record(const Combrix& field);
  // Puts the newest kept copy into the field and keeps the field as it
  // was for Redo; false (the field untouched) with nothing to undo, or when
  // the copy is of another size than the field.
  bool Undo(Combrix* field);
  // The reverse of the last Undo.
  bool Redo(Combrix* field);
  // Forgets every step, as when the field is resized.
  void Clear();

  int32 CountUndo() const { return static_cast<int32>(fUndo.size()); }
  int32 CountRedo() const { return static_cast<int32>(fRedo.size()); }
  // The bytes of cells kept on both sides.
  size_t MemoryBytes() const;

 private:
  struct Snapshot {
    int32 width = 0;
    int32 height = 0;
    std::vector<uint32> words;  // the real rows, width / 32 words each
  };

  static bool Take(const Combrix& field, Snapshot* snapshot);
  static bool Put(const Snapshot& snapshot, Combrix* field);
  static bool Swap(std::deque<Snapshot>* from, std::deque<Snapshot>* to, Combrix* field);

  int32 fMaxSteps;
  std::deque<Snapshot> fUndo;  // newest last
  std::deque<Snapshot> fRedo;  // newest last
};
