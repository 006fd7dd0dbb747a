// The cell field: two cell buffers in one locked memory area (the present
// generation and the one being computed), the rule word and its generator.
// A buffer holds one ghost row above and one below the real rows; see
// HexGenerator for the neighbourhood. Not safe for concurrent use: callers
// hold the daemon lock.
#pragma once

#include "core/PixelMap.h"
#include "core/RuleActivity.h"
#include "kernel/OS.h"
#include "support/SupportDefs.h"

#include <memory>

class HexGenerator;

class Combrix {
 public:
  Combrix();
  ~Combrix();

  Combrix(const Combrix&) = delete;
  Combrix& operator=(const Combrix&) = delete;

  // Sizes are rounded down to multiples of 32, at least 32. The field
  // starts empty; if the memory cannot be had it stays not ready.
  void SetSize(int32 width, int32 height);

  void Randomize();                 // the whole current buffer, ghost rows too
  void RandomizeLocal(int32 size);  // one hexagonal patch at a random place
  void Generate();

  // The current buffer from its top ghost row, height rows of width 1-bit
  // pixels: each real row is seen once, the last one through the ghost.
  PixelMap GetBufferInfo() const;
  uint32* GetBuffer() const;
  void GetSize(int32* width, int32* height) const;

  // The live cells of the real rows.
  int64 CountLive() const;

  uint32 Rule() const;
  // A new rule starts its activity afresh.
  void SetRule(uint32 rule);

  // While counting, each generation also notes which transitions of the
  // rule its cells took; turned on, it starts afresh.
  void SetCounting(bool counting);
  bool IsCounting() const { return fCounting; }
  // How many cells took each transition in the last generation is counted
  // here, when asked, from the field that generation started from (still
  // in the other buffer): a count costs a few generations, and is wanted a
  // few times a second rather than on each of thousands.
  void CountLastGeneration();
  const RuleActivity& Activity() const { return fActivity; }

  void Dispose();
  bool InitCheck() const;

 private:
  int32 fWidth;
  int32 fHeight;
  uint32* fCurrent;
  uint32* fNext;
  area_id fArea;
  int32 fBufferLength;  // bytes of one buffer, ghost rows included
  uint32 fRule;
  std::unique_ptr<HexGenerator> fGenerator;
  bool fReady;
  bool fCounting = false;
  // The other buffer holds what the last generation under this rule and
  // size started from.
  bool fHasLastSource = false;
  RuleActivity fActivity;
};
