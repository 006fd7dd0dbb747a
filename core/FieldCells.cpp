/*
 * Reads and writes single cells by map position. CellWord turns a position into a word and a bit
 * mask for both accessors, and a successful write then recopies both ghost rows.
 */
#include "core/FieldCells.h"

#include "core/Combrix.h"

#include <cstring>

namespace {

// The word and the bit of map cell (x, y), in the real row that holds it:
// map row 0 is the ghost of stored row height.
uint32* CellWord(const Combrix& field, int32 x, int32 y, uint32* bit) {
  int32 width = 0;
  int32 height = 0;
  field.GetSize(&width, &height);
  if (!field.InitCheck() || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // With height 64, map row 0 is stored row 64; the other map rows keep their number.
  const int32 row = y == 0 ? height : y;
  *bit = 0x80000000u >> (x % 32);
  // The leftmost pixel is the top bit: x = 33 is word 1, mask 0x40000000.
  return field.GetBuffer() + static_cast<size_t>(row) * (width / 32) + x / 32;
}

}  // namespace

bool FieldCell(const Combrix& field, int32 x, int32 y) {
  uint32 bit = 0;
  const uint32* word = CellWord(field, x, y, &bit);
  return word != nullptr && (*word & bit) != 0;
}

bool SetFieldCell(Combrix* field, int32 x, int32 y, bool alive) {
  if (field == nullptr) return false;
  uint32 bit = 0;
  uint32* word = CellWord(*field, x, y, &bit);
  if (word == nullptr || ((*word & bit) != 0) == alive) return false;
  *word = alive ? *word | bit : *word & ~bit;
  int32 width = 0;
  int32 height = 0;
  field->GetSize(&width, &height);
  RefreshGhostRows(width, height, field->GetBuffer());
  return true;
}

void RefreshGhostRows(int32 width, int32 height, uint32* buffer) {
  if (buffer == nullptr || width < 32 || height <= 0) return;
  const size_t words = static_cast<size_t>(width / 32);
  // Both sources are real rows and both targets ghosts, so the order of the copies does not
  // matter.
  std::memcpy(buffer, buffer + static_cast<size_t>(height) * words, words * 4);
  std::memcpy(buffer + static_cast<size_t>(height + 1) * words, buffer + words, words * 4);
}
