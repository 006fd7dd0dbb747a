/*
 * Holds a copy of 32 transition counts and a mask of quiet transitions, and paints both over the
 * diagram's cells. Set replaces counts, maximum and mask together, because Draw measures each bar
 * against that maximum. Before the first Set and after Clear, Draw paints nothing.
 */
#include "ui/ActivityOverlay.h"

#include "interface/View.h"

#include <cmath>

namespace {

const rgb_color kTrack = {0, 0, 0, 255};
const rgb_color kBar = {255, 144, 0, 255};
const rgb_color kQuiet = {128, 128, 144, 255};

void Fill(BView* view, BRect frame, BRect clip, rgb_color color) {
  const BRect r = frame & clip;
  if (r.right < r.left || r.bottom < r.top) return;
  view->SetHighColor(color);
  view->FillRect(r);
}

}  // namespace

void ActivityOverlay::Set(const uint64* counts, uint32 quiet) {
  fMost = 0;
  for (int bit = 0; bit < 32; bit++) {
    fCounts[bit] = counts[bit];
    if (counts[bit] > fMost) fMost = counts[bit];
  }
  fQuiet = quiet;
  fShown = true;
}

BRect ActivityOverlay::BarFrame() { return BRect(1, 26, 30, 30); }

BRect ActivityOverlay::QuietFrame() { return BRect(23, 1, 30, 8); }

void ActivityOverlay::Draw(BView* view, int bit, BRect cell, BRect clip) const {
  if (!fShown || bit < 0 || bit >= 32) return;
  const rgb_color before = view->HighColor();
  const uint64 count = fCounts[bit];
  // Any count above zero makes fMost at least 1, so the division below never meets log1p(0). With
  // 9 cells against a maximum of 99 the share is log 10 / log 100, or 0.5.
  if (count > 0) {
    const BRect track = BarFrame().OffsetByCopy(cell.left, cell.top);
    Fill(view, track, clip, kTrack);
    // At least one pixel for a single cell, the whole track for the most.
    const double share =
        std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(fMost));
    const float length = 1 + std::round(static_cast<float>(share) * (track.Width() - 3));
    Fill(view, BRect(track.left + 1, track.top + 1, track.left + length, track.bottom - 1), clip,
         kBar);
  }
  if ((fQuiet >> bit & 1) != 0)
    Fill(view, QuietFrame().OffsetByCopy(cell.left, cell.top), clip, kQuiet);
  view->SetHighColor(before);
}
