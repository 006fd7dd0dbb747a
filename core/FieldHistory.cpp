/*
 * Keeps earlier states of a field as whole copies on two stacks and trades them with the live
 * field to step back and forward. Take copies the real rows out, and Put copies them back and then
 * has the ghost rows refreshed. Undo and Redo are the same Swap with the stacks exchanged, so each
 * moves one step across and leaves the total unchanged.
 */
#include "core/FieldHistory.h"

#include "core/CellRows.h"
#include "core/Combrix.h"

#include <algorithm>
#include <cstring>

FieldHistory::FieldHistory(int32 maxSteps) : fMaxSteps(std::max<int32>(maxSteps, 1)) {}

void FieldHistory::Record(const Combrix& field) {
  if (!field.InitCheck()) return;
  Snapshot snapshot;
  // The oldest step's memory is reused when the history is full.
  if (static_cast<int32>(fUndo.size()) >= fMaxSteps) {
    snapshot = std::move(fUndo.front());
    fUndo.pop_front();
  }
  if (!Take(field, &snapshot)) return;
  fRedo.clear();
  fUndo.push_back(std::move(snapshot));
}

bool FieldHistory::Undo(Combrix* field) { return Swap(&fUndo, &fRedo, field); }

bool FieldHistory::Redo(Combrix* field) { return Swap(&fRedo, &fUndo, field); }

void FieldHistory::Clear() {
  fUndo.clear();
  fRedo.clear();
}

size_t FieldHistory::MemoryBytes() const {
  size_t bytes = 0;
  // Capacity is counted rather than size, because a reused snapshot may hold more memory than its
  // present rows need.
  for (const std::deque<Snapshot>* side : {&fUndo, &fRedo})
    for (const Snapshot& snapshot : *side)
      bytes += snapshot.words.capacity() * sizeof(uint32);
  return bytes;
}

// The field as it is now goes to the other side, so that the step can be
// taken back; the kept copy becomes the field.
bool FieldHistory::Swap(std::deque<Snapshot>* from, std::deque<Snapshot>* to, Combrix* field) {
  if (field == nullptr || from->empty()) return false;
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  Snapshot& kept = from->back();
  // Checked before anything is changed, so a refused step leaves the field and both stacks as they
  // were.
  if (kept.width != width || kept.height != height) return false;
  Snapshot now;
  // The present state must be taken before Put overwrites it.
  if (!Take(*field, &now)) return false;
  Put(kept, field);
  from->pop_back();
  to->push_back(std::move(now));
  return true;
}

bool FieldHistory::Take(const Combrix& field, Snapshot* snapshot) {
  if (!field.InitCheck()) return false;
  field.GetSize(&snapshot->width, &snapshot->height);
  // At 512 x 512 a row is 16 words and the copy 8192; adding rowWords to the buffer skips the
  // upper ghost row.
  const size_t rowWords = static_cast<size_t>(snapshot->width / 32);
  const size_t words = rowWords * static_cast<size_t>(snapshot->height);
  snapshot->words.resize(words);
  std::memcpy(snapshot->words.data(), field.GetBuffer() + rowWords, words * sizeof(uint32));
  return true;
}

bool FieldHistory::Put(const Snapshot& snapshot, Combrix* field) {
  uint32* buffer = field->GetBuffer();
  if (buffer == nullptr) return false;
  const size_t rowWords = static_cast<size_t>(snapshot.width / 32);
  std::memcpy(buffer + rowWords, snapshot.words.data(), snapshot.words.size() * sizeof(uint32));
  cell_rows::RefreshGhostRows(buffer, snapshot.width, snapshot.height);
  return true;
}
