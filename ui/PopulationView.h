// The plot of the population window: the live cells of each generation as
// a line over the generations kept, on a linear or a logarithmic scale,
// with a mark at every generation where the user changed the field by hand.
// Hovering names the generation and the count under the pointer, through
// the window's status line.
#pragma once

#include "interface/View.h"
#include "support/SupportDefs.h"

#include <deque>
#include <string>
#include <vector>

class BStringView;

class PopulationView : public BView {
 public:
  enum Scale { kLinear, kLogarithmic };

  PopulationView(BRect frame, BStringView* status);

  // New counts, the first of them for generation `first` (-1: none
  // counted); the oldest go beyond the capacity.
  void Append(int64 first, const std::vector<int64>& counts);
  void AddMark(int64 generation, int32 kind);
  void SetScale(Scale scale);
  Scale GetScale() const { return fScale; }

  int64 FirstGeneration() const { return fFirst; }
  const std::deque<int64>& Counts() const { return fCounts; }
  // The series as CSV: a header line, then "generation,live cells".
  std::string Csv() const;
  // What the status line says for the pixel column x: the generation and
  // its count, or empty.
  std::string Describe(float x) const;

  void Draw(BRect updateRect) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void FrameResized(float width, float height) override;

 private:
  // The generations drawn in pixel column x: [*from, *to).
  void ColumnRange(int32 x, int64* from, int64* to) const;
  float YFor(int64 count, int64 top) const;
  int64 Top() const;

  BStringView* fStatus;
  Scale fScale = kLinear;
  int64 fFirst = 1;
  std::deque<int64> fCounts;
  std::deque<int64> fMarks;  // generations
};
