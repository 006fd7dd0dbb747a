/*
 * Keeps the cell field as two equal buffers in one memory area and steps it by generating from
 * fCurrent into fNext and swapping them. SetSize has to succeed before there is a field; until
 * then fReady is false and stepping, randomizing and counting do nothing. While counting is on,
 * Generate records which transitions were taken, and CountLastGeneration can later work out the
 * counts from the source generation, which the swap leaves in fNext. A new rule or size voids that
 * source.
 */
#include "core/Combrix.h"

#include "core/HexGenerator.h"

#include <cstdlib>

namespace {

const uint32 kDefaultRule = 0x001C1920;
const int32 kCellsPerWord = 32;

// Rounds a requested size down to whole words, at least one word.
int32 WholeWords(int32 cells) {
  const int32 rounded = cells / kCellsPerWord * kCellsPerWord;
  return rounded > 0 ? rounded : kCellsPerWord;
}

// Four random() calls, low byte first.
uint32 Random32() {
  uint32 value = 0;
  for (int i = 0; i < 4; i++)
    value |= (static_cast<uint32>(random()) & 0xFF) << (8 * i);
  return value;
}

}  // namespace

Combrix::Combrix()
    : fWidth(0),
      fHeight(0),
      fCurrent(nullptr),
      fNext(nullptr),
      fArea(-1),
      fBufferLength(0),
      fRule(kDefaultRule),
      fGenerator(std::make_unique<HexGenerator>(kDefaultRule)),
      fReady(false) {}

Combrix::~Combrix() { Dispose(); }

void Combrix::SetSize(int32 width, int32 height) {
  // The old field goes before the new size is checked, so a refused size or a failed create_area
  // leaves no field at all.
  if (fReady) Dispose();

  const int64 w = WholeWords(width);
  const int64 h = WholeWords(height);
  // Every bit of a buffer must be addressable by the int32 bit positions of
  // PixelMap, so a field is at most 2^31 - 1 stored cells.
  const int64 storedCells = (h + 2) * w;
  if (storedCells > INT32_MAX) return;

  // Bytes of one buffer with its ghost rows. A request of 100 by 50 becomes 96 by 32, so 34 * 96 =
  // 3264 cells take 408 bytes, and fNext starts 102 words on.
  const int32 length = static_cast<int32>(storedCells / 8);
  const size_t areaSize =
      (2 * static_cast<size_t>(length) + B_PAGE_SIZE - 1) & ~static_cast<size_t>(B_PAGE_SIZE - 1);
  void* base = nullptr;
  const area_id area = create_area("life_buffer", &base, B_ANY_ADDRESS, areaSize, B_FULL_LOCK,
                                   B_READ_AREA | B_WRITE_AREA);
  if (area < 0) return;

  fArea = area;
  fWidth = static_cast<int32>(w);
  fHeight = static_cast<int32>(h);
  fBufferLength = length;
  fCurrent = static_cast<uint32*>(base);
  fNext = fCurrent + length / sizeof(uint32);
  fReady = true;
}

void Combrix::Randomize() {
  if (!fReady) return;
  srandom(static_cast<unsigned>(system_time() & 0xFFFFFFFF));
  uint8* bytes = reinterpret_cast<uint8*>(fCurrent);
  for (int32 i = 0; i < fBufferLength; i++)
    bytes[i] = static_cast<uint8>(random() & 0xFF);
}

void Combrix::RandomizeLocal(int32 size) {
  if (!fReady) return;
  int32 r = size / 2;
  if (r <= 1) r = 1;
  if (r > 15) r = 15;

  const PixelMap d = GetBufferInfo();
  const uint32 cx = Random32() % static_cast<uint32>(d.width);
  const uint32 cy = Random32() % static_cast<uint32>(d.height);
  for (int32 i = -r; i <= r; i++) {
    const uint32 below = static_cast<uint32>(r + i);  // 0 .. 2r
    const int32 row = static_cast<int32>((cy + below) % static_cast<uint32>(fHeight));
    uint32* word = nullptr;
    d.GetAddress(&word, static_cast<int>(cx), row);
    // Rows before the middle one lose cells on the left, rows after it on the right: with r 3 the
    // masks run from 0x1FFFFFFF through a full word to 0xFFFFFFF8. As r is at most 15, the shift
    // stays below 32.
    const uint32 mask = i < 0 ? 0xFFFFFFFFu >> -i : 0xFFFFFFFFu << i;
    const uint32 z = Random32();
    *word = (z & mask) | (*word & ~mask);
  }
}

void Combrix::Generate() {
  if (!fReady) return;
  if (fCounting) {
    fActivity.RecordTaken(fGenerator->GenerateNotingTaken(fCurrent, fNext, fBufferLength / 4,
                                                          fWidth / kCellsPerWord));
    fHasLastSource = true;
  } else {
    fGenerator->Generate(fCurrent, fNext, fBufferLength / 4, fWidth / kCellsPerWord);
  }
  uint32* swap = fCurrent;
  fCurrent = fNext;
  fNext = swap;
}

PixelMap Combrix::GetBufferInfo() const {
  if (!fReady) return PixelMap();
  return PixelMap(fCurrent, 0, fWidth, fWidth, fHeight, 1);
}

// After the next Generate the pointer shows the old generation, and after Dispose it is dead, so
// fetch it anew each time.
uint32* Combrix::GetBuffer() const { return fCurrent; }

int64 Combrix::CountLive() const {
  if (!fReady) return 0;
  const int32 words = fWidth / 32;
  int64 live = 0;
  // Starts after the top ghost row and stops before the bottom one, whose cells would otherwise be
  // counted twice.
  for (int32 i = words; i < words * (fHeight + 1); i++)
    live += __builtin_popcount(fCurrent[i]);
  return live;
}

void Combrix::GetSize(int32* width, int32* height) const {
  if (width != nullptr) *width = fWidth;
  if (height != nullptr) *height = fHeight;
}

uint32 Combrix::Rule() const { return fRule; }

void Combrix::SetRule(uint32 rule) {
  fRule = rule;
  fGenerator->SetRule(rule);
  // The recorded transitions and the source in fNext belong to the former rule; counting that
  // source under the new one would mix the two.
  fActivity.Reset();
  fHasLastSource = false;
}

void Combrix::SetCounting(bool counting) {
  if (counting && !fCounting) {
    fActivity.Reset();
    fHasLastSource = false;
  }
  fCounting = counting;
}

void Combrix::CountLastGeneration() {
  if (!fReady || !fCounting || !fHasLastSource || fActivity.CountsKnown()) return;
  uint64 counts[32] = {};
  fGenerator->Count(fNext, fBufferLength / 4, fWidth / kCellsPerWord, counts);
  fActivity.SetCounts(counts);
}

void Combrix::Dispose() {
  if (!fReady) return;
  fBufferLength = 0;
  // fNext lies in the same area, so this frees both buffers.
  delete_area(fArea);
  fArea = -1;
  fCurrent = nullptr;
  fNext = nullptr;
  fHasLastSource = false;
  fWidth = 0;
  fHeight = 0;
  fReady = false;
}

bool Combrix::InitCheck() const { return fReady; }
